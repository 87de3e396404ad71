// SPDX-License-Identifier: GPL-3.0-or-later
#include "exact_decimal.h"

#include <algorithm>
#include <optional>

#include "errors.h"
#include "text_scan.h"

namespace depreciation {
namespace {

// The integer digits of `part` with their commas removed, when the commas (if any) group the
// digits in threes counted from the right.
std::optional<std::string> UngroupedDigits(std::string_view part) {
  const auto firstComma = part.find(',');
  if (firstComma == std::string_view::npos) {
    if (!std::all_of(part.begin(), part.end(), IsDigit)) return std::nullopt;
    return std::string(part);
  }
  if (firstComma == 0 || firstComma > 3 || (part.size() - firstComma) % 4 != 0) {
    return std::nullopt;
  }
  std::string digits;
  digits.reserve(part.size());
  for (std::size_t i = 0; i < part.size(); ++i) {
    const bool commaPlace = i >= firstComma && (i - firstComma) % 4 == 0;
    if (commaPlace != (part[i] == ',')) return std::nullopt;
    if (!commaPlace) {
      if (!IsDigit(part[i])) return std::nullopt;
      digits += part[i];
    }
  }
  return digits;
}

std::optional<ExactDecimal> Parse(std::string_view text) {
  text = TrimBlanks(text);
  ExactDecimal number;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    number.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const auto point = text.find('.');
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  auto integer = UngroupedDigits(text.substr(0, point));
  if (!integer || !std::all_of(fraction.begin(), fraction.end(), IsDigit)) return std::nullopt;
  if (integer->empty() && fraction.empty()) return std::nullopt;
  integer->erase(0, std::min(integer->find_first_not_of('0'), integer->size()));
  number.integerDigits = std::move(*integer);
  number.fractionDigits = std::string(fraction);
  return number;
}

}  // namespace

bool ExactDecimal::IsWhole() const {
  return fractionDigits.find_first_not_of('0') == std::string::npos;
}

bool ExactDecimal::IsZero() const { return integerDigits.empty() && IsWhole(); }

ExactDecimal ReadDecimal(std::string_view text, std::string_view field) {
  auto number = Parse(text);
  if (!number) throw ConversionError(std::string(field) + ": " + Quoted(text) + " is not a number");
  return std::move(*number);
}

std::uint64_t IntegerPartAtMost(const ExactDecimal& number, std::uint64_t ceiling) {
  std::uint64_t value = 0;
  for (char digit : number.integerDigits) {
    const auto next = static_cast<std::uint64_t>(digit - '0');
    if (value > (ceiling - next) / 10) return ceiling;
    value = value * 10 + next;
  }
  return value;
}

}  // namespace depreciation
