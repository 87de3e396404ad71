// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/calculate_schedule.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "schedule/amount.h"
#include "schedule/calendar_date.h"
#include "schedule/errors.h"
#include "schedule/exact_decimal.h"
#include "schedule/field_names.h"
#include "schedule/int16_conversions.h"
#include "schedule/text_scan.h"

namespace depreciation {
namespace {

// Runs an operation of the fields or the list; whatever it throws becomes a control error whose
// message begins with `describe` (a text, or a callable giving one).
template <typename Operation, typename Describe>
auto Guarded(Operation&& operation, Describe&& describe) {
  try {
    return operation();
  } catch (const ControlError&) {
    throw;
  } catch (const std::exception& failure) {
    if constexpr (std::is_invocable_v<Describe>) {
      throw ControlError(describe() + ": " + failure.what());
    } else {
      throw ControlError(std::string(describe) + ": " + failure.what());
    }
  }
}

// Runs a conversion of a field's text; an error it raises blames that field.
template <typename Conversion>
auto Blaming(InputField field, Conversion&& conversion) {
  try {
    return conversion();
  } catch (ScheduleError& error) {
    error.Blame(field);
    throw;
  }
}

// The fields and the list as the calculation sees them: any failure of theirs is a control
// error, and every cell access asks the list for its row anew.
class Surroundings {
 public:
  Surroundings(InputFields& fields, ListItems& list) : fields_(fields), list_(list) {}

  std::string PurchaseDateText() {
    return Guarded([&] { return fields_.PurchaseDateText(); }, "Purchase Date field");
  }
  std::string ValueText() {
    return Guarded([&] { return fields_.ValueText(); }, "Value field");
  }
  std::string LifeTimeText() {
    return Guarded([&] { return fields_.LifeTimeText(); }, "LifeTime(Year) field");
  }
  void Clear() {
    Guarded([&] { list_.Clear(); }, "Schedule list, emptying it");
  }
  void Reserve(int rowCount) {
    Guarded([&] { list_.Reserve(rowCount); }, "Schedule list, making room for its rows");
  }
  void Add(std::int16_t year) {
    Guarded([&] { list_.Add(year); },
            [&] { return "Schedule list, adding the row for " + DecimalText(year); });
  }
  std::string Cell(int position, int index) {
    return Guarded([&] { return list_.Item(position).SubItems(index); },
                   [&] { return CellName(position, index) + ", reading it"; });
  }
  void SetCell(int position, int index, const std::string& text) {
    Guarded([&] { list_.Item(position).SetSubItems(index, text); },
            [&] { return CellName(position, index) + ", writing " + Quoted(text); });
  }
  void RowWorked(int position, const RowWorking& working) {
    Guarded(
        [&] { list_.RowWorked(position, working); },
        [&] { return "Schedule list, row " + DecimalText(position) + ", recording its working"; });
  }
  void RowCompleted(int position, const RowFigures& figures) {
    Guarded([&] { list_.RowCompleted(position, figures); },
            [&] { return "Schedule list, row " + DecimalText(position) + ", completing it"; });
  }

 private:
  static std::string CellName(int position, int index) {
    return "Schedule list, row " + DecimalText(position) + " sub-item " + DecimalText(index);
  }

  InputFields& fields_;
  ListItems& list_;
};

// Any life time at least this long charges nothing a year and fails as a 16-bit row count.
constexpr std::uint64_t kLongestLifeTime = 1'000'000'000'000'000'000;

std::string FieldText(std::string_view field, const std::string& text) {
  return std::string(field) + " " + Quoted(text);
}

// The life time in years: a whole number, 0 or more, decided on the exact decimal. (0 fails
// later as a division by zero.)
std::int64_t LifeTimeYears(const std::string& text) {
  const ExactDecimal life = ReadDecimal(text, kLifeTimeField);
  if ((life.negative && !life.IsZero()) || !life.IsWhole()) {
    throw ConversionError(std::string(kLifeTimeField) + ": " + Quoted(text) +
                          " is not a life time; it is a whole number of years");
  }
  return static_cast<std::int64_t>(IntegerPartAtMost(life, kLongestLifeTime));
}

// The life time field is read again for every row; its text is converted only when it changes.
class LifeTimeReading {
 public:
  std::int64_t PlusOne(const std::string& text) {
    if (!converted_ || text != text_) {
      plusOne_ = LifeTimeYears(text) + 1;
      text_ = text;
      converted_ = true;
    }
    return plusOne_;
  }

 private:
  bool converted_ = false;
  std::string text_;
  std::int64_t plusOne_ = 0;
};

// A count of days read back from a Day cell.
std::int64_t DayCount(const std::string& text, std::string_view cellName) {
  const ExactDecimal days = ReadDecimal(text, cellName);
  if (days.negative || !days.IsWhole()) {
    throw ConversionError(std::string(cellName) + ": " + Quoted(text) +
                          " is not a whole number of days");
  }
  return static_cast<std::int64_t>(IntegerPartAtMost(days, kLongestLifeTime));
}

// An amount read back from the cell named `cell` of the row for `year`. The cell's full name is
// put together only for a message, by reading the text again under it.
Amount ReadBack(const std::string& text, std::string_view cell, std::int16_t year) {
  try {
    return ReadAmount(text, cell);
  } catch (const ScheduleError&) {
    return ReadAmount(text, std::string(cell) + " of " + DecimalText(year));
  }
}

// A charge never takes the balance past the residual: at most the balance brought forward less
// the residual (both of the value's sign). Tells `working` whether it was capped.
Amount WithinBalance(Amount charge, Amount limit, RowWorking& working) {
  working.charge = charge;
  working.capped = Magnitude(charge) > Magnitude(limit);
  return working.capped ? limit : charge;
}

// The residual value: read and rounded as the value is; of the value's sign and no larger.
Amount ResidualValue(const std::string& text, Amount value) {
  if (TrimBlanks(text).empty()) return {};
  const Amount residual = ReadAmount(text, kResidualField);
  if (residual == Amount()) return residual;
  const auto refuse = [&](const std::string& why) {
    return ConversionError(std::string(kResidualField) + ": " + Quoted(text) + " " + why +
                           " the value " + FormatAmount(value));
  };
  if (Magnitude(residual) > Magnitude(value)) throw refuse("is larger in size than");
  if (residual.IsNegative() != value.IsNegative()) throw refuse("is of the opposite sign to");
  return residual;
}

// The disposal date, if any: on or after the purchase date.
std::optional<Date> DisposalDate(const std::string& text, const Date& purchaseDate) {
  if (TrimBlanks(text).empty()) return std::nullopt;
  const Date disposal = DateValue(text, kDisposalDateField);
  if (std::chrono::sys_days{disposal} < std::chrono::sys_days{purchaseDate}) {
    throw ConversionError(std::string(kDisposalDateField) + ": " + Quoted(text) +
                          " is before the purchase date " + DateText(purchaseDate));
  }
  return disposal;
}

// The in-service date, if any: on or after the purchase date.
std::optional<Date> InServiceDate(const std::string& text, const Date& purchaseDate) {
  if (TrimBlanks(text).empty()) return std::nullopt;
  const Date inService = DateValue(text, kInServiceField);
  if (std::chrono::sys_days{inService} < std::chrono::sys_days{purchaseDate}) {
    throw ConversionError(std::string(kInServiceField) + ": " + Quoted(text) +
                          " is before the purchase date " + DateText(purchaseDate));
  }
  return inService;
}

// What the earlier books accumulated to the end of fiscal year `label`.
struct OpeningBalance {
  int label = 0;
  // cppcheck-suppress unusedStructMember ; the first row brings forward the value less it
  Amount accumulated;
};

// The fiscal year label of an opening balance: plain digits, 100 to 9999.
int OpeningYearLabel(const std::string& text) {
  const std::string_view digits = TrimBlanks(text);
  int label = 0;
  const bool plain = !digits.empty() && digits.size() <= 4 &&
                     std::all_of(digits.begin(), digits.end(), [&](char c) {
                       label = label * 10 + (c - '0');
                       return c >= '0' && c <= '9';
                     });
  if (!plain || label < kFirstYear || label > kLastYear) {
    throw ConversionError(std::string(kOpeningYearField) + ": " + Quoted(text) +
                          " is not a year from " + DecimalText(kFirstYear) + " to " +
                          DecimalText(kLastYear));
  }
  return label;
}

// The depreciation accumulated in the earlier books: 0 or of the sign of value - residual, and
// no larger in size.
Amount OpeningAccumulated(const std::string& text, Amount depreciable) {
  const Amount accumulated = ReadAmount(text, kOpeningAccumulatedField);
  if (accumulated == Amount()) return accumulated;
  const auto refuse = [&](const std::string& why) {
    return ConversionError(std::string(kOpeningAccumulatedField) + ": " + Quoted(text) + " " + why +
                           " the value less the residual, " + FormatAmount(depreciable));
  };
  if (Magnitude(accumulated) > Magnitude(depreciable)) throw refuse("is larger in size than");
  if (depreciable == Amount() || accumulated.IsNegative() != depreciable.IsNegative()) {
    throw refuse("is of the opposite sign to");
  }
  return accumulated;
}

// The date depreciation starts from, as the first and last rows read it: the purchase date
// field's, read again, or the in-service date.
Date StartDate(Surroundings& io, const std::optional<Date>& inService) {
  if (inService) return *inService;
  const std::string dateText = io.PurchaseDateText();
  return Blaming(InputField::PurchaseDate, [&] { return DateValue(dateText, kPurchaseDateField); });
}

// The fiscal years that end on the last day of one month.
class FiscalYears {
 public:
  explicit FiscalYears(YearEnd yearEnd) : endMonth_(yearEnd.Month()) {}

  // The label of the fiscal year that holds `date`: the calendar year in which it ends.
  int LabelOf(const Date& date) const { return Year(date) + Offset(date); }
  // 1 when `date` falls after the year end of its calendar year, else 0.
  int Offset(const Date& date) const {
    return static_cast<unsigned>(date.month()) > endMonth_ ? 1 : 0;
  }
  // The last day of the fiscal year `label`.
  std::chrono::sys_days End(int label) const {
    return std::chrono::sys_days{std::chrono::year{label} / std::chrono::month{endMonth_} /
                                 std::chrono::last};
  }
  // The months of `month`'s fiscal year before it: 0 for the first month after the year end.
  int MonthsBefore(unsigned month) const { return static_cast<int>((month + 23 - endMonth_) % 12); }

 private:
  unsigned endMonth_;
};

// Days from `first` to `second`: negative when `second` is earlier.
std::int64_t DaysFrom(std::chrono::sys_days first, std::chrono::sys_days second) {
  return (second - first).count();
}
std::int64_t DaysFrom(const Date& first, std::chrono::sys_days second) {
  return DaysFrom(std::chrono::sys_days{first}, second);
}

// The first row's charge under its convention, before the cap.
Amount FirstYearCharge(FirstYearConvention convention, Amount annual, std::int64_t days,
                       std::int64_t yearDays, int months, RowWorking& working) {
  switch (convention) {
    case FirstYearConvention::Days:
      break;
    case FirstYearConvention::Months:
      working.form = ChargeForm::ByMonths;
      working.numerator = months;
      working.denominator = 12;
      return ProRata(annual, months, 12);
    case FirstYearConvention::Half:
      working.form = ChargeForm::Half;
      return ProRata(annual, 1, 2);
    case FirstYearConvention::Full:
      working.form = ChargeForm::Full;
      return annual;
  }
  working.form = ChargeForm::ByDays;
  working.numerator = days;
  working.denominator = yearDays;
  return ProRata(annual, days, yearDays);
}

// The disposal row's charge for the days or months held, before the cap.
Amount DisposalCharge(FirstYearConvention convention, Amount annual, std::int64_t days,
                      std::int64_t yearDays, int months, bool firstRow, RowWorking& working) {
  working.disposed = true;
  switch (convention) {
    case FirstYearConvention::Days:
    case FirstYearConvention::Months:
      return FirstYearCharge(convention, annual, days, yearDays, months, working);
    case FirstYearConvention::Half:
      if (!firstRow) return FirstYearCharge(convention, annual, days, yearDays, months, working);
      break;
    case FirstYearConvention::Full:
      break;
  }
  working.form = ChargeForm::Nothing;
  return {};
}

}  // namespace

void CalculateSchedule(InputFields& fields, ListItems& list) {
  CalculateSchedule(fields, list, CalculationRules());
}

void CalculateSchedule(InputFields& fields, ListItems& list, const CalculationRules& rules) {
  Surroundings io(fields, list);
  const FiscalYears fiscalYears(rules.yearEnd);

  // Emptied first, so that a run failing later never leaves the previous schedule.
  io.Clear();

  const std::string firstValueText = io.ValueText();
  const Amount assetValue =
      Blaming(InputField::Value, [&] { return ReadAmount(firstValueText, kValueField); });
  const std::string purchaseDateText = io.PurchaseDateText();
  const Date purchasedOn = Blaming(InputField::PurchaseDate,
                                   [&] { return DateValue(purchaseDateText, kPurchaseDateField); });
  // The label of the purchase's fiscal year; one past 9999 fails as the first row.
  auto currentYear = static_cast<std::int16_t>(fiscalYears.LabelOf(purchasedOn));

  const std::string valueText = io.ValueText();
  const std::string lifeText = io.LifeTimeText();
  const Amount chargedValue =
      Blaming(InputField::Value, [&] { return ReadAmount(valueText, kValueField); });
  const std::int64_t lifeYears = Blaming(InputField::LifeTime, [&] {
    const std::int64_t years = LifeTimeYears(lifeText);
    if (years == 0) {
      throw FloatingPointError(FieldText(kValueField, valueText) + " divided by " +
                               FieldText(kLifeTimeField, lifeText) + ": division by zero");
    }
    return years;
  });

  LifeTimeReading lifeTime;
  const std::string lastRowLifeText = io.LifeTimeText();
  const std::int16_t lastRowNumber = Blaming(InputField::LifeTime, [&] {
    return ToInt16(lifeTime.PlusOne(lastRowLifeText),
                   FieldText(kLifeTimeField, lastRowLifeText) + " plus 1");
  });

  // The asset's own texts, after every check of the three fields.
  const Amount residual =
      Blaming(InputField::Residual, [&] { return ResidualValue(rules.residual, assetValue); });
  const std::optional<Date> disposal = Blaming(
      InputField::DisposalDate, [&] { return DisposalDate(rules.disposalDate, purchasedOn); });
  const Amount annualCharge = ProRata(chargedValue - residual, 1, lifeYears);

  // A register's own texts, after the asset's: where depreciation starts, then what the earlier
  // books accumulated.
  const std::optional<Date> inService = Blaming(
      InputField::InService, [&] { return InServiceDate(rules.inServiceDate, purchasedOn); });
  const Date startsOn = inService ? *inService : purchasedOn;
  std::optional<OpeningBalance> opening;
  const bool hasOpeningYear = !TrimBlanks(rules.openingYear).empty();
  if (hasOpeningYear != !TrimBlanks(rules.openingAccumulated).empty()) {
    const std::string_view given = hasOpeningYear ? kOpeningYearField : kOpeningAccumulatedField;
    ConversionError alone(
        std::string(hasOpeningYear ? kOpeningAccumulatedField : kOpeningYearField) +
        ": none is given beside " + std::string(given) + " " +
        Quoted(hasOpeningYear ? rules.openingYear : rules.openingAccumulated) +
        "; the two are given together");
    alone.Blame(hasOpeningYear ? InputField::OpeningAccumulated : InputField::OpeningYear);
    throw alone;
  }
  if (hasOpeningYear) {
    const int label = Blaming(InputField::OpeningYear, [&] {
      const int year = OpeningYearLabel(rules.openingYear);
      const int starts = fiscalYears.LabelOf(startsOn);
      if (year < starts) {
        throw ConversionError(std::string(kOpeningYearField) + ": " + Quoted(rules.openingYear) +
                              " is before " + DecimalText(starts) +
                              ", the fiscal year in which its depreciation starts");
      }
      return year;
    });
    const Amount accumulated = Blaming(InputField::OpeningAccumulated, [&] {
      return OpeningAccumulated(rules.openingAccumulated, assetValue - residual);
    });
    if (disposal && std::chrono::sys_days{*disposal} <= fiscalYears.End(label)) {
      ConversionError early(std::string(kDisposalDateField) + ": " + Quoted(rules.disposalDate) +
                            " is not after " + DateText(Date{fiscalYears.End(label)}) +
                            ", the end of " + std::string(kOpeningYearField) + " " +
                            Quoted(rules.openingYear));
      early.Blame(InputField::DisposalDate);
      throw early;
    }
    opening = OpeningBalance{label, accumulated};
  }
  // Disposed of before it was ever in use: nothing is charged.
  if (inService && disposal && *disposal < *inService) return;
  if (inService) currentYear = static_cast<std::int16_t>(fiscalYears.LabelOf(startsOn));

  // A disposal before the anniversary ends the schedule with the row of its fiscal year.
  std::int16_t disposalRowNumber = 0;
  if (disposal) {
    const std::int64_t anniversaryYear = Year(startsOn) + lifeYears;
    if (anniversaryYear > kLastYear ||
        std::chrono::sys_days{*disposal} <
            std::chrono::sys_days{AnniversaryIn(startsOn, static_cast<int>(anniversaryYear))}) {
      disposalRowNumber =
          static_cast<std::int16_t>(fiscalYears.LabelOf(*disposal) - currentYear + 1);
    }
  }
  const std::int16_t finalRowNumber = disposalRowNumber > 0 ? disposalRowNumber : lastRowNumber;
  // The rows up to the opening balance's year are the earlier books'.
  const int lastRowNotWritten = opening ? opening->label : 0;
  io.Reserve(std::max(0, std::min<int>(finalRowNumber, kLastYear - currentYear + 1) -
                             std::max(0, lastRowNotWritten - currentYear + 1)));

  const bool hasResidual = residual != Amount();
  RowWorking working;
  working.life = lifeYears;
  working.value = chargedValue;
  working.residual = residual;
  working.annual = annualCharge;
  if (disposal) working.disposalDate = *disposal;

  std::int16_t rowNumber = 1;
  int position = 0;  // of the row in the list: the row number less the rows not written
  Amount accumulated = opening ? opening->accumulated : Amount();
  // The last day of the fiscal year before the row's.
  std::chrono::sys_days endOfPreviousYear = fiscalYears.End(currentYear - 1);
  while (rowNumber <= finalRowNumber) {
    if (currentYear > kLastYear) {
      ConversionError pastLastYear(std::string(kLifeTimeField) + ": " + Quoted(lastRowLifeText) +
                                   " from " + FieldText(kPurchaseDateField, purchaseDateText) +
                                   " runs past the year " + DecimalText(kLastYear));
      pastLastYear.Blame(InputField::LifeTime);
      throw pastLastYear;
    }
    const std::chrono::sys_days endOfYear = fiscalYears.End(currentYear);
    const std::chrono::sys_days startOfYear = endOfPreviousYear + std::chrono::days{1};
    endOfPreviousYear = endOfYear;
    const auto daysInYear = static_cast<std::int16_t>((endOfYear - startOfYear).count() + 1);
    const bool disposalRow = rowNumber == disposalRowNumber;
    if (currentYear <= lastRowNotWritten) {
      currentYear = Incremented(currentYear, "Year");
      rowNumber = Incremented(rowNumber, "Row number");
      continue;
    }

    io.Add(currentYear);
    ++position;
    RowFigures figures;
    figures.year = currentYear;
    figures.broughtForward = assetValue - accumulated;
    io.SetCell(position, kBroughtForward, FormatAmount(figures.broughtForward));
    // No charge takes the balance past the residual.
    const Amount limit = hasResidual ? figures.broughtForward - residual : figures.broughtForward;
    working.form = ChargeForm::AnnualCharge;
    working.numerator = 0;
    working.denominator = 0;
    working.disposed = false;

    if (rowNumber == 1) {
      const Date purchaseDate = StartDate(io, inService);
      io.SetCell(position, kDay,
                 DecimalText(disposalRow ? DaysFrom(purchaseDate, std::chrono::sys_days{*disposal})
                                         : DaysFrom(purchaseDate, endOfYear) + 1));
      figures.days = DayCount(io.Cell(position, kDay), "Day of " + DecimalText(currentYear));
      // The divisor is the days of the purchase's fiscal year, even for a purchase after
      // 29 February: with calendar years, those of the purchase year.
      const int monthsBefore =
          fiscalYears.MonthsBefore(static_cast<unsigned>(purchaseDate.month()));
      const Amount charge =
          disposalRow
              ? DisposalCharge(
                    rules.firstYear, annualCharge, figures.days, daysInYear,
                    std::max(0, fiscalYears.MonthsBefore(static_cast<unsigned>(disposal->month())) -
                                    monthsBefore),
                    true, working)
              : FirstYearCharge(rules.firstYear, annualCharge, figures.days, daysInYear,
                                12 - monthsBefore, working);
      io.SetCell(position, kDepreciation, FormatAmount(WithinBalance(charge, limit, working)));
    } else if (const std::string rowLifeText = io.LifeTimeText();
               Blaming(InputField::LifeTime, [&] { return lifeTime.PlusOne(rowLifeText); }) ==
                   rowNumber &&
               !disposalRow) {
      const Date purchaseDate = StartDate(io, inService);
      const Date anniversary =
          AnniversaryIn(purchaseDate, currentYear - fiscalYears.Offset(purchaseDate));
      figures.days = DaysFrom(startOfYear, std::chrono::sys_days{anniversary});
      io.SetCell(position, kDay, DecimalText(figures.days));
      // The last year writes off the whole remaining balance down to the residual, whatever its
      // day count.
      const Amount broughtForward =
          ReadBack(io.Cell(position, kBroughtForward), "B/F", currentYear);
      const Amount rest = hasResidual ? broughtForward - residual : broughtForward;
      working.form = ChargeForm::Rest;
      working.charge = rest;
      working.capped = false;
      io.SetCell(position, kDepreciation, FormatAmount(rest));
    } else if (disposalRow) {
      figures.days = DaysFrom(startOfYear, std::chrono::sys_days{*disposal});
      io.SetCell(position, kDay, DecimalText(figures.days));
      const Amount charge = DisposalCharge(
          rules.firstYear, annualCharge, figures.days, daysInYear,
          fiscalYears.MonthsBefore(static_cast<unsigned>(disposal->month())), false, working);
      io.SetCell(position, kDepreciation, FormatAmount(WithinBalance(charge, limit, working)));
    } else {
      figures.days = daysInYear;
      io.SetCell(position, kDay, DecimalText(daysInYear));
      io.SetCell(position, kDepreciation,
                 FormatAmount(WithinBalance(annualCharge, limit, working)));
    }

    figures.depreciation = ReadBack(io.Cell(position, kDepreciation), "Depreciation", currentYear);
    accumulated += figures.depreciation;
    figures.accumulate = accumulated;
    io.SetCell(position, kAccumulate, FormatAmount(accumulated));
    figures.carriedForward = assetValue - accumulated;
    io.SetCell(position, kCarriedForward, FormatAmount(figures.carriedForward));
    if (rules.recordWorkings) io.RowWorked(position, working);
    io.RowCompleted(position, figures);

    currentYear = Incremented(currentYear, "Year");
    rowNumber = Incremented(rowNumber, "Row number");
  }
}

}  // namespace depreciation
