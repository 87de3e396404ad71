// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculate_schedule.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "amount_format.h"
#include "calendar_date.h"
#include "errors.h"
#include "field_names.h"
#include "floating_check.h"
#include "int16_conversions.h"
#include "number_text.h"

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

 private:
  static std::string CellName(int position, int index) {
    return "Schedule list, row " + DecimalText(position) + " sub-item " + DecimalText(index);
  }

  InputFields& fields_;
  ListItems& list_;
};

// The life time in years: a whole number, 0 or more. (0 fails later as a division by zero.)
double LifeTimeYears(const std::string& text) {
  const double life = TextToDouble(text, kLifeTimeField);
  if (life < 0 || std::floor(life) != life) {
    throw ConversionError(std::string(kLifeTimeField) + ": " + Quoted(text) +
                          " is not a life time; it is a whole number of years");
  }
  return life;
}

// The life time plus 1: the number of the last row.
double LifeTimePlusOne(const std::string& text) {
  return CheckedSum(LifeTimeYears(text), 1.0,
                    [&] { return std::string(kLifeTimeField) + " " + Quoted(text) + " plus 1"; });
}

std::string FieldText(std::string_view field, const std::string& text) {
  return std::string(field) + " " + Quoted(text);
}

}  // namespace

void CalculateSchedule(InputFields& fields, ListItems& list) {
  Surroundings io(fields, list);

  // Emptied first, so that a run failing later never leaves the previous schedule.
  io.Clear();

  const float assetValue = TextToSingle(io.ValueText(), kValueField);
  std::int16_t currentYear =
      static_cast<std::int16_t>(Year(DateValue(io.PurchaseDateText(), kPurchaseDateField)));

  const std::string valueText = io.ValueText();
  const std::string lifeText = io.LifeTimeText();
  const double value = TextToDouble(valueText, kValueField);
  const double life = LifeTimeYears(lifeText);
  const double quotient = CheckedQuotient(value, life, [&] {
    return FieldText(kValueField, valueText) + " divided by " + FieldText(kLifeTimeField, lifeText);
  });
  const float annualCharge = NumberToSingle(
      RoundToCents(quotient), "The annual charge of " + FieldText(kValueField, valueText) +
                                  " over " + FieldText(kLifeTimeField, lifeText));

  const std::string lastRowLifeText = io.LifeTimeText();
  const std::int16_t lastRowNumber = NearestInt16(
      LifeTimePlusOne(lastRowLifeText), FieldText(kLifeTimeField, lastRowLifeText) + " plus 1");

  std::int16_t rowNumber = 1;
  float accumulated = 0.0f;
  while (rowNumber <= lastRowNumber) {
    const std::string yearDigits = DecimalText(currentYear);
    const std::string yearName = "Year " + yearDigits;
    const Date startOfYear = DateValue("01/01/" + yearDigits, yearName);
    const Date endOfYear = DateValue("31/12/" + yearDigits, yearName);
    const auto daysInYear = static_cast<std::int16_t>(DateDiffDays(startOfYear, endOfYear) + 1);

    io.Add(currentYear);
    const float broughtForward = CheckedSingleDifference(assetValue, accumulated, [&] {
      return "B/F of " + yearDigits + ", " + ShortestText(assetValue) + " less " +
             ShortestText(accumulated);
    });
    io.SetCell(rowNumber, kBroughtForward, FormatAmount(broughtForward));

    if (rowNumber == 1) {
      const Date purchaseDate = DateValue(io.PurchaseDateText(), kPurchaseDateField);
      io.SetCell(rowNumber, kDay, DecimalText(DateDiffDays(purchaseDate, endOfYear) + 1));
      const std::string dayText = io.Cell(rowNumber, kDay);
      const double dayCount = TextToDouble(dayText, "Day of " + yearDigits);
      // The divisor follows the purchase year, even for a purchase after 29 February.
      const double divisor = daysInYear == 365 ? 365.0 : 366.0;
      const auto describeCharge = [&] {
        return "Depreciation of " + yearDigits + ", " + ShortestText(annualCharge) + " over " +
               ShortestText(divisor) + " times " + dayText + " days";
      };
      const double perDay =
          CheckedQuotient(static_cast<double>(annualCharge), divisor, describeCharge);
      io.SetCell(rowNumber, kDepreciation,
                 FormatAmount(CheckedProduct(dayCount, perDay, describeCharge)));
    } else if (LifeTimePlusOne(io.LifeTimeText()) == static_cast<double>(rowNumber)) {
      const Date anniversary =
          AnniversaryIn(DateValue(io.PurchaseDateText(), kPurchaseDateField), currentYear);
      io.SetCell(rowNumber, kDay, DecimalText(DateDiffDays(startOfYear, anniversary)));
      // The last year writes off the whole remaining balance, whatever its day count.
      const std::string broughtForwardText = io.Cell(rowNumber, kBroughtForward);
      io.SetCell(rowNumber, kDepreciation,
                 FormatAmount(broughtForwardText, "B/F of " + yearDigits));
    } else {
      io.SetCell(rowNumber, kDay, DecimalText(daysInYear));
      io.SetCell(rowNumber, kDepreciation, FormatAmount(annualCharge));
    }

    // The total is taken from the amounts as shown, to the cent, not from unrounded charges.
    const std::string depreciationText = io.Cell(rowNumber, kDepreciation);
    const double charged = TextToDouble(depreciationText, "Depreciation of " + yearDigits);
    accumulated = CheckedNarrowToSingle(charged + static_cast<double>(accumulated), [&] {
      return "Accumulate of " + yearDigits + ", " + ShortestText(accumulated) + " plus " +
             depreciationText;
    });
    io.SetCell(rowNumber, kAccumulate, FormatAmount(accumulated));
    const float carriedForward = CheckedSingleDifference(assetValue, accumulated, [&] {
      return "C/F of " + yearDigits + ", " + ShortestText(assetValue) + " less " +
             ShortestText(accumulated);
    });
    io.SetCell(rowNumber, kCarriedForward, FormatAmount(carriedForward));

    currentYear = Incremented(currentYear, "Year");
    rowNumber = Incremented(rowNumber, "Row number");
  }
}

}  // namespace depreciation
