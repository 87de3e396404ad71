// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/row_working.h"

#include "schedule/int16_conversions.h"

namespace depreciation {
namespace {

constexpr std::string_view kTimes = " \xc3\x97 ";  // " × "

// An amount as its cell shows it; after an operator, a negative one in parentheses.
void AppendOperand(std::string& text, Amount amount) {
  if (amount.IsNegative()) {
    text += '(';
    text += FormatAmount(amount);
    text += ')';
  } else {
    text += FormatAmount(amount);
  }
}

// "left OP right = result", the left amount never in parentheses.
std::string Binary(Amount left, std::string_view operation, Amount right, Amount result) {
  std::string text = FormatAmount(left);
  text += operation;
  AppendOperand(text, right);
  text += " = ";
  text += FormatAmount(result);
  return text;
}

// What was accumulated before the row, and the value: exactly the terms the row was worked from.
Amount AccumulatedBefore(const RowFigures& row) { return row.accumulate - row.depreciation; }
// The row carries no value of its own, so it is rebuilt: a C/F of 6,400.00 and an Accumulate of
// 3,600.00 give 10,000.00.
Amount Value(const RowFigures& row) { return row.carriedForward + row.accumulate; }

}  // namespace

std::string DepreciationWorking(const RowFigures& row, const RowWorking& working) {
  std::string text;
  // Each form first writes its own arithmetic with the charge before the cap; the disposal and cap
  // notes are added after the switch, whatever the form.
  switch (working.form) {
    case ChargeForm::AnnualCharge:
      // A residual of .00 is left out, so the plain "value / life" form appears without
      // parentheses.
      if (working.residual == Amount()) {
        text = FormatAmount(working.value);
      } else {
        text = '(' + FormatAmount(working.value) + " - ";
        AppendOperand(text, working.residual);
        text += ')';
      }
      text += " / " + DecimalText(working.life) + " = " + FormatAmount(working.charge);
      break;
    case ChargeForm::ByDays:
    // Both forms share one layout, as the numerator and denominator already hold either days held
    // and days of the year, or months held and 12.
    case ChargeForm::ByMonths:
      text = FormatAmount(working.annual);
      text += kTimes;
      text += DecimalText(working.numerator) + " / " + DecimalText(working.denominator) + " = " +
              FormatAmount(working.charge);
      break;
    case ChargeForm::Half:
      text = FormatAmount(working.annual) + " / 2 = " + FormatAmount(working.charge);
      break;
    case ChargeForm::Full:
      // No operation is shown, because the annual charge is itself the result.
      text = FormatAmount(working.annual);
      break;
    case ChargeForm::Rest:
      text = Binary(row.broughtForward, " - ", working.residual, working.charge);
      break;
    case ChargeForm::Nothing:
      text = FormatAmount(Amount());
      break;
  }
  // The disposal note comes before the cap so that, on a capped row, the last result in the text
  // is still the Depreciation.
  if (working.disposed) text += ", disposed of " + DateText(working.disposalDate);
  if (working.capped) {
    // The result is worked out here because working.charge is the figure before the cap. A charge
    // of 2,000.00 against a B/F of 400.00 and no residual ends with "capped at 400.00 - .00 =
    // 400.00".
    text += ", capped at " + Binary(row.broughtForward, " - ", working.residual,
                                    row.broughtForward - working.residual);
  }
  return text;
}

std::string BroughtForwardWorking(const RowFigures& row) {
  // With a value of 10,000.00, an Accumulate of 3,600.00 and a Depreciation of 2,000.00, the
  // amount before the row is 1,600.00 and the text reads "10,000.00 - 1,600.00 = 8,400.00".
  return Binary(Value(row), " - ", AccumulatedBefore(row), row.broughtForward);
}

std::string AccumulateWorking(const RowFigures& row) {
  return Binary(AccumulatedBefore(row), " + ", row.depreciation, row.accumulate);
}

std::string CarriedForwardWorking(const RowFigures& row) {
  // Value adds the Accumulate to the C/F, so subtracting it again agrees with the C/F shown.
  return Binary(Value(row), " - ", row.accumulate, row.carriedForward);
}

}  // namespace depreciation
