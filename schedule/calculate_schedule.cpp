// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculate_schedule.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "amount.h"
#include "calendar_date.h"
#include "errors.h"
#include "exact_decimal.h"
#include "field_names.h"
#include "int16_conversions.h"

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

// A charge never takes the balance past zero: at most the balance brought forward.
Amount WithinBalance(Amount charge, Amount broughtForward) {
  return Magnitude(charge) > Magnitude(broughtForward) ? broughtForward : charge;
}

Date StartOfYear(int year) { return Date{std::chrono::year{year} / 1 / 1}; }
Date EndOfYear(int year) { return Date{std::chrono::year{year} / 12 / 31}; }

}  // namespace

void CalculateSchedule(InputFields& fields, ListItems& list) {
  Surroundings io(fields, list);

  // Emptied first, so that a run failing later never leaves the previous schedule.
  io.Clear();

  const std::string firstValueText = io.ValueText();
  const Amount assetValue =
      Blaming(InputField::Value, [&] { return ReadAmount(firstValueText, kValueField); });
  const std::string purchaseDateText = io.PurchaseDateText();
  std::int16_t currentYear = Blaming(InputField::PurchaseDate, [&] {
    return static_cast<std::int16_t>(Year(DateValue(purchaseDateText, kPurchaseDateField)));
  });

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
  const Amount annualCharge = ProRata(chargedValue, 1, lifeYears);

  LifeTimeReading lifeTime;
  const std::string lastRowLifeText = io.LifeTimeText();
  const std::int16_t lastRowNumber = Blaming(InputField::LifeTime, [&] {
    return ToInt16(lifeTime.PlusOne(lastRowLifeText),
                   FieldText(kLifeTimeField, lastRowLifeText) + " plus 1");
  });
  io.Reserve(std::min<int>(lastRowNumber, kLastYear - currentYear + 1));

  std::int16_t rowNumber = 1;
  Amount accumulated;
  while (rowNumber <= lastRowNumber) {
    if (currentYear > kLastYear) {
      ConversionError pastLastYear(std::string(kLifeTimeField) + ": " + Quoted(lastRowLifeText) +
                                   " from " + FieldText(kPurchaseDateField, purchaseDateText) +
                                   " runs past the year " + DecimalText(kLastYear));
      pastLastYear.Blame(InputField::LifeTime);
      throw pastLastYear;
    }
    const Date startOfYear = StartOfYear(currentYear);
    const Date endOfYear = EndOfYear(currentYear);
    const auto daysInYear = static_cast<std::int16_t>(DateDiffDays(startOfYear, endOfYear) + 1);

    io.Add(currentYear);
    RowFigures figures;
    figures.year = currentYear;
    figures.broughtForward = assetValue - accumulated;
    io.SetCell(rowNumber, kBroughtForward, FormatAmount(figures.broughtForward));

    if (rowNumber == 1) {
      const std::string dateText = io.PurchaseDateText();
      const Date purchaseDate = Blaming(InputField::PurchaseDate,
                                        [&] { return DateValue(dateText, kPurchaseDateField); });
      io.SetCell(rowNumber, kDay, DecimalText(DateDiffDays(purchaseDate, endOfYear) + 1));
      figures.days = DayCount(io.Cell(rowNumber, kDay), "Day of " + DecimalText(currentYear));
      // The divisor follows the purchase year, even for a purchase after 29 February.
      const std::int64_t divisor = daysInYear == 365 ? 365 : 366;
      io.SetCell(rowNumber, kDepreciation,
                 FormatAmount(WithinBalance(ProRata(annualCharge, figures.days, divisor),
                                            figures.broughtForward)));
    } else if (const std::string rowLifeText = io.LifeTimeText();
               Blaming(InputField::LifeTime, [&] { return lifeTime.PlusOne(rowLifeText); }) ==
               rowNumber) {
      const std::string dateText = io.PurchaseDateText();
      const Date anniversary =
          AnniversaryIn(Blaming(InputField::PurchaseDate,
                                [&] { return DateValue(dateText, kPurchaseDateField); }),
                        currentYear);
      figures.days = DateDiffDays(startOfYear, anniversary);
      io.SetCell(rowNumber, kDay, DecimalText(figures.days));
      // The last year writes off the whole remaining balance, whatever its day count.
      io.SetCell(rowNumber, kDepreciation,
                 FormatAmount(ReadBack(io.Cell(rowNumber, kBroughtForward), "B/F", currentYear)));
    } else {
      figures.days = daysInYear;
      io.SetCell(rowNumber, kDay, DecimalText(daysInYear));
      io.SetCell(rowNumber, kDepreciation,
                 FormatAmount(WithinBalance(annualCharge, figures.broughtForward)));
    }

    figures.depreciation = ReadBack(io.Cell(rowNumber, kDepreciation), "Depreciation", currentYear);
    accumulated += figures.depreciation;
    figures.accumulate = accumulated;
    io.SetCell(rowNumber, kAccumulate, FormatAmount(accumulated));
    figures.carriedForward = assetValue - accumulated;
    io.SetCell(rowNumber, kCarriedForward, FormatAmount(figures.carriedForward));
    io.RowCompleted(rowNumber, figures);

    currentYear = Incremented(currentYear, "Year");
    rowNumber = Incremented(rowNumber, "Row number");
  }
}

}  // namespace depreciation
