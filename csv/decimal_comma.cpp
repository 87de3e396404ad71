// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv/decimal_comma.h"

#include <array>

namespace depreciation {
namespace {

// Rewrites a decimal-comma number with a decimal point in one pass from the left: sign, digits,
// groups, comma, fraction. Each step copies the figures it accepts and cuts them off the front of
// the view. A group of the wrong length, or anything left over at the end, makes the text no
// number.
constexpr std::size_t kGroupDigits = 3;
// No separator is the beginning of another, so at most one can match at a given place.
constexpr std::array<std::string_view, 4> kGroupSeparators{".", " ", "\xC2\xA0", "\xE2\x80\xAF"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t CountDigits(std::string_view text) {
  std::size_t count = 0;
  while (count < text.size() && IsDigit(text[count])) ++count;
  return count;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::string> DecimalCommaAsPoint(std::string_view text) {
  text = TrimBlanks(text);
  std::string point;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    point += text.front();
    text.remove_prefix(1);
  }
  std::size_t digits = CountDigits(text);
  point.append(text.substr(0, digits));
  text.remove_prefix(digits);
  std::size_t integerDigits = digits;
  // Groups of three after a first group of one to three digits, one separator throughout.
  std::string_view separator;
  for (const std::string_view candidate : kGroupSeparators) {
    if (text.starts_with(candidate)) separator = candidate;
  }
  if (!separator.empty()) {
    // 1234.567 is refused here, as four digits come before the first separator.
    if (digits < 1 || digits > kGroupDigits) return std::nullopt;
    // Only the separator found first is taken: in 1.234 567 the blank stays behind, and the last
    // check refuses the text.
    while (text.starts_with(separator)) {
      text.remove_prefix(separator.size());
      digits = CountDigits(text);
      if (digits != kGroupDigits) return std::nullopt;
      point.append(text.substr(0, digits));
      text.remove_prefix(digits);
      integerDigits += digits;
    }
  }
  std::size_t fractionDigits = 0;
  if (text.starts_with(',')) {
    text.remove_prefix(1);
    fractionDigits = CountDigits(text);
    point += '.';
    point.append(text.substr(0, fractionDigits));
    text.remove_prefix(fractionDigits);
  }
  // A lone sign or comma has no digits and is refused, while ,5 gives .5 and 5, gives 5. with
  // nothing after the point.
  if (!text.empty() || integerDigits + fractionDigits == 0) return std::nullopt;
  return point;
}

}  // namespace depreciation
