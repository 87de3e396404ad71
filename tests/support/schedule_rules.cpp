// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule_rules.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "schedule/errors.h"
#include "schedule/int16_conversions.h"
#include "schedule/row_working.h"

namespace depreciation {
namespace {

// `amount` lies between `low` and `high` (in either order), both included.
bool Between(Amount amount, Amount low, Amount high) {
  // The second order serves a residual above the value: with `low` at 500.00 and `high` at 100.00,
  // 300.00 passes and 50.00 does not.
  return low <= high ? low <= amount && amount <= high : high <= amount && amount <= low;
}

}  // namespace

// Walks the rows once, carrying the last Accumulate, the last C/F and the sum of the days from row
// to row, then holds these totals against the expectation. The first failure ends the walk, so a
// later check may count on the earlier ones having passed.
std::string BrokenRule(const MemoryList& list, const ScheduleExpectation& expected) {
  // An empty list has as many completed rows as rows, so the next check would let it through.
  if (list.Count() == 0) return "the schedule has no row";
  if (list.CompletedCount() != list.Count()) return "not every row was completed";
  // Starts at .00, so the first row needs no case of its own: its Accumulate must equal its
  // Depreciation.
  Amount previousAccumulate;
  Amount carriedForward;
  std::int64_t days = 0;
  for (int position = 1; position <= list.Count(); ++position) {
    const RowCells& row = list.Cells(position);
    const RowFigures& figures = list.Figures(position);
    const auto broken = [&](const std::string& rule) {
      return "row " + DecimalText(position) + " (" + row[0] + "): " + rule;
    };
    // The readers throw on a cell that does not parse; caught below, that becomes a broken rule of
    // this row instead of ending the test.
    try {
      const Amount broughtForward = ReadAmount(row[kBroughtForward], "B/F");
      const Amount charge = ReadAmount(row[kDepreciation], "Depreciation");
      const Amount accumulate = ReadAmount(row[kAccumulate], "Accumulate");
      if (position == 1 && broughtForward != expected.value) return broken("B/F is not the value");
      if (position > 1) {
        // Compared as text, so the year must be written in plain digits: after "2003" only "2004"
        // passes.
        if (row[0] != DecimalText(std::stoll(list.Cells(position - 1)[0]) + 1)) {
          return broken("the year does not follow the previous one");
        }
        if (broughtForward != carriedForward) return broken("B/F is not the previous C/F");
      }
      if (accumulate != previousAccumulate + charge) {
        return broken("Accumulate is not the previous one plus the Depreciation");
      }
      carriedForward = ReadAmount(row[kCarriedForward], "C/F");
      if (carriedForward != broughtForward - charge) {
        return broken("C/F is not B/F less the Depreciation");
      }
      if (!Between(carriedForward, expected.residual, expected.value)) {
        return broken("C/F crosses the residual or the value");
      }
      if (row[0] != DecimalText(figures.year) || row[kDay] != DecimalText(figures.days) ||
          broughtForward != figures.broughtForward || charge != figures.depreciation ||
          accumulate != figures.accumulate || carriedForward != figures.carriedForward) {
        return broken("the figures handed to the list are not those its cells show");
      }
      // Added after the comparison with the Day cell, so the sum stands for the column as shown.
      days += figures.days;
      previousAccumulate = accumulate;
      if (position > list.CompletedCount()) return broken("its figures were never handed over");
      const RowFigures& figures = list.Figures(position);
      if (DecimalText(figures.year) != row[0] || FormatAmount(figures.broughtForward) != row[1] ||
          DecimalText(figures.days) != row[kDay] ||
          FormatAmount(figures.depreciation) != row[kDepreciation] ||
          FormatAmount(figures.accumulate) != row[kAccumulate] ||
          FormatAmount(figures.carriedForward) != row[kCarriedForward]) {
        return broken("its figures are not the ones its cells show");
      }
    } catch (const std::exception& error) {
      return broken(error.what());
    }
  }
  if (!expected.disposed) {
    if (carriedForward != expected.residual) return "the last C/F is not the residual";
    if (previousAccumulate != expected.value - expected.residual) {
      return "the last Accumulate is not the value less the residual";
    }
  } else if (carriedForward != expected.value - previousAccumulate) {
    return "the last C/F is not the book value at disposal";
  }
  // For a purchase on 15/03/2003 and an end on 15/03/2008, rows of 292, 366, 365, 365, 365 and 74
  // days must add up to 1827.
  if (expected.purchaseDate && days != DateDiffDays(*expected.purchaseDate, expected.end)) {
    return "the Day column adds up to " + DecimalText(days) + ", not to the " +
           DecimalText(DateDiffDays(*expected.purchaseDate, expected.end)) +
           " days from the purchase to " + DateText(expected.end);
  }
  return {};
}

std::string BrokenRule(const MemoryList& list, Amount value) {
  ScheduleExpectation expected;
  expected.value = value;
  return BrokenRule(list, expected);
}

}  // namespace depreciation

// Working texts evaluated exactly.

namespace depreciation {
namespace {

__extension__ using Wide = __int128;

// An exact fraction, in whole units (an amount of 16.00 is 1600/100).
struct Fraction {
  Wide numerator = 0;
  Wide denominator = 1;
};

// Euclid's algorithm on the magnitudes: 292 and 365 go to 365 and 292, then 292 and 73, then 73
// and 0, giving 73. Two zeros give 1, so that the caller can divide by the result.
Wide Gcd(Wide a, Wide b) {
  if (a < 0) a = -a;
  if (b < 0) b = -b;
  while (b != 0) {
    const Wide rest = a % b;
    a = b;
    b = rest;
  }
  return a == 0 ? 1 : a;
}

// Reducing after each operation keeps the next cross products small: 292/365 is carried on as 4/5.
// The sign moves to the numerator, because a division by a negative amount would otherwise leave
// it in the denominator, where ToCents does not look.
Fraction Normal(Wide numerator, Wide denominator) {
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const Wide divisor = Gcd(numerator, denominator);
  return {numerator / divisor, denominator / divisor};
}

// Rounded half away from zero to the cent.
std::int64_t ToCents(const Fraction& value) {
  // Works on the magnitude, because integer division cuts towards zero: 2/3 gives 200 / 3 = 66
  // with 2 over, and twice 2 reaches 3, so 67 cents; -2/3 gives -67.
  const Wide scaled = value.numerator * 100;
  const Wide magnitude = scaled < 0 ? -scaled : scaled;
  Wide cents = magnitude / value.denominator;
  if ((magnitude % value.denominator) * 2 >= value.denominator) ++cents;
  return static_cast<std::int64_t>(scaled < 0 ? -cents : cents);
}

// A recursive descent parser that eats the text from the front: Chain reads an expression and its
// results, Sum and Product the operators by precedence, Factor parentheses, Number the figures. An
// instance serves one text, since `rest_` is used up.
class WorkingParser {
 public:
  explicit WorkingParser(std::string_view text) : rest_(text) {}

  // Faults travel as std::invalid_argument from wherever the reading stops and end here as
  // `fault`; what was read before stays in the result. The two suffixes are taken in this order,
  // so a cap written before the disposal leaves text over, which is a fault.
  EvaluatedWorking Evaluate() {
    EvaluatedWorking evaluated;
    try {
      evaluated.result = Chain(evaluated.amounts, evaluated.wholeNumbers);
      if (Take(", disposed of ")) evaluated.disposedOf = DisposalDate();
      // A whole number in the cap is one more of the working's whole numbers.
      if (Take(", capped at "))
        evaluated.result = Chain(evaluated.capAmounts, evaluated.wholeNumbers);
      if (!rest_.empty()) Fail("text after the working");
    } catch (const std::invalid_argument& fault) {
      evaluated.fault = fault.what();
    }
    return evaluated;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::invalid_argument(what + " at \"" + std::string(rest_) + "\"");
  }

  bool Take(std::string_view expected) {
    if (!rest_.starts_with(expected)) return false;
    rest_.remove_prefix(expected.size());
    return true;
  }

  // An expression, then its results: each `= AMOUNT` the value so far rounded to the cent.
  Amount Chain(std::vector<Amount>& amounts, std::vector<std::int64_t>& wholeNumbers) {
    // Number records through these pointers, so the cap's amounts go to their own list. The count
    // of operators starts anew, because a cap is judged by its own expression and not by the
    // working before it.
    amounts_ = &amounts;
    wholeNumbers_ = &wholeNumbers;
    operators_ = 0;
    const Fraction value = Sum();
    if (!rest_.starts_with(" = ")) {
      // Only a figure standing alone, as the full annual charge, needs no result.
      if (operators_ > 0 || amounts.empty()) Fail("an expression without its result");
      return amounts.back();
    }
    Amount result;
    while (Take(" = ")) {
      bool isAmount = false;
      resultNext_ = true;
      const Fraction shown = Number(isAmount);
      resultNext_ = false;
      if (!isAmount) Fail("a whole number as a result");
      result = Amount::FromCents(ToCents(shown));
      // Each result is held against the exact value, not against the result before it: 2,000.00 ×
      // 100 / 365 is 547.945..., so 547.95 passes and 547.94 fails.
      if (result.Cents() != ToCents(value)) {
        Fail("a result that is not the value so far rounded (" +
             FormatAmount(Amount::FromCents(ToCents(value))) + ")");
      }
    }
    return result;
  }

  Fraction Sum() {
    Fraction value = Product(false);
    for (;;) {
      if (Take(" + ")) {
        ++operators_;
        const Fraction right = Product(true);
        value = Normal(value.numerator * right.denominator + right.numerator * value.denominator,
                       value.denominator * right.denominator);
      } else if (Take(" - ")) {
        ++operators_;
        const Fraction right = Product(true);
        value = Normal(value.numerator * right.denominator - right.numerator * value.denominator,
                       value.denominator * right.denominator);
      } else {
        return value;
      }
    }
  }

  Fraction Product(bool afterOperator) {
    Fraction value = Factor(afterOperator);
    for (;;) {
      if (Take(" \xc3\x97 ")) {
        ++operators_;
        const Fraction right = Factor(true);
        value = Normal(value.numerator * right.numerator, value.denominator * right.denominator);
      } else if (Take(" / ")) {
        ++operators_;
        const Fraction right = Factor(true);
        // Must come before the next line, where the right numerator becomes part of a denominator.
        if (right.numerator == 0) Fail("a division by zero");
        value = Normal(value.numerator * right.denominator, value.denominator * right.numerator);
      } else {
        return value;
      }
    }
  }

  Fraction Factor(bool afterOperator) {
    if (Take("(")) {
      const Fraction value = Sum();
      if (!Take(")")) Fail("no closing parenthesis");
      return value;
    }
    // Comes after the parenthesis is tried: `5.00 - (-3.00)` passes, because the Sum inside starts
    // with no operator before it, while `5.00 - -3.00` fails.
    if (afterOperator && rest_.starts_with("-")) Fail("a negative amount after an operator");
    bool isAmount = false;
    return Number(isAmount);
  }

  // An amount as the cells show it (#,###.00), or a whole number in plain digits; recorded.
  Fraction Number(bool& isAmount) {
    std::size_t length = 0;
    while (length < rest_.size() &&
           (rest_[length] == '-' || rest_[length] == ',' || rest_[length] == '.' ||
            (rest_[length] >= '0' && rest_[length] <= '9'))) {
      ++length;
    }
    // A comma after the number is the working's own: ", capped at".
    while (length > 0 && rest_[length - 1] == ',') --length;
    const std::string text(rest_.substr(0, length));
    if (text.empty()) Fail("no number");
    rest_.remove_prefix(length);
    isAmount = text.find('.') != std::string::npos;
    if (isAmount) {
      Amount amount;
      try {
        amount = ReadAmount(text, "working");
      } catch (const std::exception&) {
        Fail("\"" + text + "\" is no amount");
      }
      // The amount written back must give the same text, so `10000.00` fails where a cell shows
      // `10,000.00`.
      if (FormatAmount(amount) != text) Fail("\"" + text + "\" is not written as a cell shows it");
      if (!resultNext_) amounts_->push_back(amount);
      return Normal(amount.Cents(), 100);
    }
    // Eighteen digits fit into 64 bits, so std::stoll below cannot throw std::out_of_range, which
    // Evaluate does not catch. A single `0` is allowed.
    if (text.find_first_not_of("0123456789") != std::string::npos || text.size() > 18 ||
        (text.size() > 1 && text[0] == '0')) {
      Fail("\"" + text + "\" is not a plain whole number");
    }
    const std::int64_t number = std::stoll(text);
    wholeNumbers_->push_back(number);
    return {number, 1};
  }

  Date DisposalDate() {
    const std::string_view text = rest_.substr(0, 10);
    rest_.remove_prefix(text.size());
    try {
      const Date date = DateValue(text, "working");
      // Fail throws std::invalid_argument, which the handler below lets pass, so this message is
      // not replaced by "no date".
      if (DateText(date) != text) Fail("a date not written dd/mm/yyyy");
      return date;
    } catch (const ScheduleError&) {
      Fail("no date");
    }
  }

  // A view into the caller's text, which has to outlive the parser.
  std::string_view rest_;
  std::vector<Amount>* amounts_ = nullptr;
  std::vector<std::int64_t>* wholeNumbers_ = nullptr;
  bool resultNext_ = false;
  int operators_ = 0;
};

}  // namespace

EvaluatedWorking EvaluateWorking(std::string_view text) { return WorkingParser(text).Evaluate(); }

// Checks a row in two parts: the three balance workings, whose operands are fixed, then the
// Depreciation's, whose operands depend on the row's kind and the convention. Both the result and
// the operands must match, since wrong operands can still come to the right figure.
std::string BrokenWorking(const MemoryList& list, const WorkingExpectation& expected) {
  const ScheduleExpectation& schedule = expected.schedule;
  const Amount annual = ProRata(schedule.value - schedule.residual, 1, expected.life);
  Amount previousAccumulate;
  if (list.WorkedCount() != list.CompletedCount()) return "not every completed row has a working";
  for (int position = 1; position <= list.CompletedCount(); ++position) {
    const RowFigures& row = list.Figures(position);
    const RowWorking& working = list.Working(position);
    const RowCells& cells = list.Cells(position);
    const bool finalRow = position == list.CompletedCount();
    const bool disposalRow = finalRow && schedule.disposed;
    // A schedule of a single row is judged as a first year, not as the last one.
    const bool lastRow = finalRow && !schedule.disposed && position > 1;
    std::string text;
    const auto broken = [&](const std::string& what) {
      return "row " + DecimalText(position) + " (" + cells[0] + "): working \"" + text +
             "\": " + what;
    };
    const auto check = [&](const std::string& working, Amount figure,
                           const std::vector<Amount>& operands) -> std::string {
      text = working;
      const EvaluatedWorking evaluated = EvaluateWorking(working);
      if (!evaluated.fault.empty()) return broken(evaluated.fault);
      if (evaluated.result != figure) return broken("does not come to " + FormatAmount(figure));
      if (evaluated.amounts != operands || !evaluated.wholeNumbers.empty()) {
        return broken("is not made of the row's own figures");
      }
      return {};
    };
    const Amount value = schedule.value;
    // All three run before the search, but a message is built inside `check`, so it quotes its own
    // text. In the second row of a 10,000.00 schedule that charged 1,600.00 first, the B/F must be
    // made of 10,000.00 and 1,600.00.
    const std::string faults[] = {
        check(BroughtForwardWorking(row), row.broughtForward, {value, previousAccumulate}),
        check(AccumulateWorking(row), row.accumulate, {previousAccumulate, row.depreciation}),
        check(CarriedForwardWorking(row), row.carriedForward, {value, row.accumulate})};
    const auto fault = std::find_if(std::begin(faults), std::end(faults),
                                    [](const std::string& found) { return !found.empty(); });
    if (fault != std::end(faults)) return *fault;
    // Moved on after the checks, which need the Accumulate of the row before.
    previousAccumulate = row.accumulate;

    text = DepreciationWorking(row, working);
    const EvaluatedWorking evaluated = EvaluateWorking(text);
    if (!evaluated.fault.empty()) return broken(evaluated.fault);
    if (evaluated.result != row.depreciation ||
        ReadAmount(cells[kDepreciation], "") != evaluated.result) {
      return broken("does not come to the Depreciation " + cells[kDepreciation]);
    }
    // Its operands: the row's own cells and the inputs, by the row's kind.
    using Whole = std::vector<std::int64_t>;
    std::vector<Amount> amounts;
    Whole wholeNumbers;
    const FirstYearConvention convention = expected.firstYear;
    // A disposal bears no charge under Full, nor under Half in the first row; the one operand is
    // then .00.
    const bool chargesNothing =
        disposalRow && (convention == FirstYearConvention::Full ||
                        (convention == FirstYearConvention::Half && position == 1));
    if (lastRow) {
      // Both operands are expected even for a residual of .00, as in `400.00 - .00`, unlike in the
      // full years below.
      amounts = {row.broughtForward, schedule.residual};
    } else if (chargesNothing) {
      amounts = {Amount()};
    } else if (position == 1 || disposalRow) {
      amounts = {annual};
      switch (convention) {
        case FirstYearConvention::Days:
          // `2,000.00 × 292 / 365` gives the whole numbers 292 and 365. Either length of the year
          // is accepted; the numbers found are then taken over, so that the comparison after the
          // branches turns on the amounts.
          if (evaluated.wholeNumbers.size() != 2 || evaluated.wholeNumbers[0] != row.days ||
              (evaluated.wholeNumbers[1] != 365 && evaluated.wholeNumbers[1] != 366)) {
            return broken("is not the annual charge × the Day cell / the days of the year");
          }
          wholeNumbers = evaluated.wholeNumbers;
          break;
        case FirstYearConvention::Months:
          if (evaluated.wholeNumbers.size() != 2 || evaluated.wholeNumbers[0] < 0 ||
              evaluated.wholeNumbers[0] > 12 || evaluated.wholeNumbers[1] != 12) {
            return broken("is not the annual charge × months / 12");
          }
          wholeNumbers = evaluated.wholeNumbers;
          break;
        case FirstYearConvention::Half:
          wholeNumbers = {2};
          break;
        case FirstYearConvention::Full:
          break;
      }
    } else {
      amounts = {value};
      // A residual of .00 is left out of a full year's working: `10,000.00 / 5`, but `(10,000.00 -
      // 500.00) / 5`.
      if (schedule.residual != Amount()) amounts.push_back(schedule.residual);
      wholeNumbers = {expected.life};
    }
    if (evaluated.amounts != amounts || evaluated.wholeNumbers != wholeNumbers) {
      return broken("is not made of the row's own figures and the inputs");
    }
    // Goes both ways: a disposal row must give the date, and other rows must not.
    if (disposalRow != evaluated.disposedOf.has_value() ||
        (disposalRow && *evaluated.disposedOf != schedule.end)) {
      return broken("does not give the disposal date as the schedule's end");
    }
    if (!evaluated.capAmounts.empty() &&
        evaluated.capAmounts != std::vector<Amount>{row.broughtForward, schedule.residual}) {
      return broken("is not capped at B/F less the residual");
    }
    // Looks from the other side: a working flagged as capped, or one holding the word, must have
    // yielded the operands of a cap.
    if (evaluated.capAmounts.empty() &&
        (working.capped || text.find("capped") != std::string::npos)) {
      return broken("was capped without saying so");
    }
  }
  return {};
}

}  // namespace depreciation
