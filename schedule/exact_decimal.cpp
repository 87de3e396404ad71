// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/exact_decimal.h"

#include <algorithm>
#include <optional>
#include <string>

#include "schedule/errors.h"
#include "schedule/text_scan.h"

namespace depreciation {
namespace {

// Digits, plain or with commas grouping them in threes counted from the right.
bool IsGroupedDigits(std::string_view part) {
  const auto firstComma = part.find(',');
  // An empty part passes, since all_of holds when there is nothing to test. That lets ".5" and
  // "5." through and leaves a text with no digits at all to the last check in Parse.
  if (firstComma == std::string_view::npos) return std::all_of(part.begin(), part.end(), IsDigit);
  // From the first comma on, the part must divide into fours, a comma and three digits each:
  // "12,345" has its comma at 2 and 4 characters from there, while "12,34" has 3 and fails.
  if (firstComma == 0 || firstComma > 3 || (part.size() - firstComma) % 4 != 0) return false;
  for (std::size_t i = 0; i < part.size(); ++i) {
    const bool commaPlace = i >= firstComma && (i - firstComma) % 4 == 0;
    if (commaPlace ? part[i] != ',' : !IsDigit(part[i])) return false;
  }
  return true;
}

std::optional<ExactDecimal> Parse(std::string_view text) {
  text = TrimBlanks(text);
  ExactDecimal number;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    number.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const auto point = text.find('.');
  // Without a point, find gives npos and substr takes the whole text. A second point stays in the
  // fraction, where the digit test rejects it.
  number.integerDigits = text.substr(0, point);
  if (point != std::string_view::npos) number.fractionDigits = text.substr(point + 1);
  if (!IsGroupedDigits(number.integerDigits) ||
      !std::all_of(number.fractionDigits.begin(), number.fractionDigits.end(), IsDigit)) {
    return std::nullopt;
  }
  if (number.integerDigits.empty() && number.fractionDigits.empty()) return std::nullopt;
  return number;
}

}  // namespace

bool ExactDecimal::IsWhole() const {
  return fractionDigits.find_first_not_of('0') == std::string_view::npos;
}

bool ExactDecimal::IsZero() const {
  return integerDigits.find_first_not_of("0,") == std::string_view::npos && IsWhole();
}

std::size_t ExactDecimal::SignificantIntegerDigits() const {
  // The comma is skipped along with the zeros because the digits are kept as typed: "0,012,345"
  // leaves "12,345", which is 6 characters less 1 comma, so 5 digits.
  const auto first = integerDigits.find_first_not_of("0,");
  if (first == std::string_view::npos) return 0;
  const std::string_view significant = integerDigits.substr(first);
  return significant.size() -
         static_cast<std::size_t>(std::count(significant.begin(), significant.end(), ','));
}

ExactDecimal ReadDecimal(std::string_view text, std::string_view field) {
  const auto number = Parse(text);
  if (!number) throw ConversionError(std::string(field) + ": " + Quoted(text) + " is not a number");
  return *number;
}

std::uint64_t IntegerPartAtMost(const ExactDecimal& number, std::uint64_t ceiling) {
  std::uint64_t value = 0;
  for (char c : number.integerDigits) {
    if (c == ',') continue;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before the multiplication, so a long text stops here instead of wrapping round. With
    // a ceiling of 100, "125" stops at its 5, because 12 is more than (100 - 5) / 10 = 9.
    if (value > (ceiling - digit) / 10) return ceiling;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace depreciation
