// SPDX-License-Identifier: GPL-3.0-or-later
#include "amount_format.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "errors.h"
#include "number_text.h"

namespace depreciation {
namespace {

// A value rounded to cents as decimal digits: the integer digits without leading zeros (none
// for a value below 1), then the two cent digits.
struct Cents {
  bool negative = false;
  std::size_t integerLength = 0;
  // The largest double has 309 integer digits; one more for a carry, two for the cents.
  std::array<char, 320> digits;
};

// Takes `length` digits of `cents`, the last two of them cents, drops the leading zeros of the
// integer part and keeps the sign only for a value that is not zero.
void Normalise(Cents& cents, std::size_t length, bool negative) {
  std::size_t first = 0;
  while (first < length - 2 && cents.digits[first] == '0') ++first;
  std::memmove(cents.digits.data(), cents.digits.data() + first, length - first);
  length -= first;
  cents.integerLength = length - 2;
  bool nonZero = false;
  for (std::size_t i = 0; i < length; ++i) nonZero = nonZero || cents.digits[i] != '0';
  cents.negative = negative && nonZero;
}

// Writes a whole number of cents as the digits of `cents`.
void SetWholeCents(std::uint64_t count, bool negative, Cents& cents) {
  std::array<char, 24> reversed;
  std::size_t length = 0;
  do {
    reversed[length++] = static_cast<char>('0' + count % 10);
    count /= 10;
  } while (count > 0);
  while (length < 3) reversed[length++] = '0';
  for (std::size_t i = 0; i < length; ++i) cents.digits[i] = reversed[length - 1 - i];
  Normalise(cents, length, negative);
}

// The shortest decimal of a single below 2^24, rounded to cents, without the general digit
// generation. Its neighbours lie at most 1 apart, so the shortest decimal has the fewest
// places p for which a whole number of 10^-p lies strictly between the halfway points to the
// neighbours, and is the one nearest the single. At most two places are tried; a boundary or
// a tie that would need the general rules gives false, and so does a decimal of more places.
bool ShortCentsOfSingle(float value, Cents& cents) {
  const float magnitude = std::fabs(value);
  if (!(magnitude < 16777216.0f)) return false;
  const auto bits = std::bit_cast<std::uint32_t>(magnitude);
  if (bits == 0) {
    SetWholeCents(0, false, cents);
    return true;
  }
  // Each product and bound below is exact in double: a single has 24 significant bits.
  const auto exact = static_cast<double>(magnitude);
  const double halfBelow = 0.5 * (exact - static_cast<double>(std::bit_cast<float>(bits - 1)));
  const double halfAbove = 0.5 * (static_cast<double>(std::bit_cast<float>(bits + 1)) - exact);
  const auto isWhole = [](double x) {
    return static_cast<double>(static_cast<std::int64_t>(x)) == x;
  };
  double scale = 1.0;
  for (int places = 0; places <= 2; ++places, scale *= 10.0) {
    const double scaled = exact * scale;
    const double below = scaled - halfBelow * scale;
    const double above = scaled + halfAbove * scale;
    const auto whole = static_cast<std::int64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    if (fraction == 0.5 || isWhole(below) || isWhole(above)) return false;
    const std::int64_t nearest = fraction > 0.5 ? whole + 1 : whole;
    const auto nearestValue = static_cast<double>(nearest);
    if (below < nearestValue && nearestValue < above) {
      auto count = static_cast<std::uint64_t>(nearest);
      for (int more = places; more < 2; ++more) count *= 10;
      SetWholeCents(count, value < 0, cents);
      return true;
    }
  }
  return false;
}

// The shortest decimal that reads back as `value` in its own width, rounded to cents with
// halves away from zero.
template <typename T>
void RoundShortestDecimal(T value, Cents& cents) {
  if (!std::isfinite(value)) {
    throw FloatingPointError("Amount: " + ShortestText(value) + " is not a finite number");
  }
  if constexpr (std::is_same_v<T, float>) {
    if (ShortCentsOfSingle(value, cents)) return;
  }
  // The shortest significant digits, and the power of ten of the first of them.
  std::array<char, 64> text;
  const auto end =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific)
          .ptr;
  const char* cursor = text.data();
  const bool negative = *cursor == '-';
  if (negative) ++cursor;
  std::array<char, 32> significant;
  std::size_t significantLength = 0;
  for (; *cursor != 'e'; ++cursor) {
    if (*cursor != '.') significant[significantLength++] = *cursor;
  }
  ++cursor;
  if (*cursor == '+') ++cursor;
  int exponent = 0;
  std::from_chars(cursor, end, exponent);

  // The digit standing at 10^power.
  const auto digitAt = [&](int power) {
    const int index = exponent - power;
    return index >= 0 && static_cast<std::size_t>(index) < significantLength
               ? significant[static_cast<std::size_t>(index)]
               : '0';
  };

  const int integerLength = exponent >= 0 ? exponent + 1 : 0;
  // digits[0] is kept free for a carry out of the highest digit.
  std::size_t length = 1;
  cents.digits[0] = '0';
  for (int power = integerLength - 1; power >= -2; --power) cents.digits[length++] = digitAt(power);
  // Halves away from zero: the third decimal decides, whatever follows it.
  if (digitAt(-3) >= '5') {
    std::size_t position = length;
    while (position-- > 0) {
      if (cents.digits[position] != '9') {
        ++cents.digits[position];
        break;
      }
      cents.digits[position] = '0';
    }
  }
  Normalise(cents, length, negative);
}

template <typename T>
std::string Format(T amount) {
  Cents cents;
  RoundShortestDecimal(amount, cents);
  // Sign, integer digits with a comma every three, point, cents.
  std::array<char, 440> text;
  std::size_t length = 0;
  if (cents.negative) text[length++] = '-';
  for (std::size_t i = 0; i < cents.integerLength; ++i) {
    if (i > 0 && (cents.integerLength - i) % 3 == 0) text[length++] = ',';
    text[length++] = cents.digits[i];
  }
  text[length++] = '.';
  text[length++] = cents.digits[cents.integerLength];
  text[length++] = cents.digits[cents.integerLength + 1];
  return {text.data(), length};
}

}  // namespace

std::string FormatAmount(float amount) { return Format(amount); }

std::string FormatAmount(double amount) { return Format(amount); }

std::string FormatAmount(std::string_view text, std::string_view field) {
  return Format(TextToDouble(text, field));
}

double RoundToCents(double value) {
  Cents cents;
  RoundShortestDecimal(value, cents);
  std::array<char, 328> plain;
  std::size_t length = 0;
  if (cents.negative) plain[length++] = '-';
  plain[length++] = '0';  // a leading zero stands for an empty integer part
  for (std::size_t i = 0; i < cents.integerLength; ++i) plain[length++] = cents.digits[i];
  plain[length++] = '.';
  plain[length++] = cents.digits[cents.integerLength];
  plain[length++] = cents.digits[cents.integerLength + 1];
  double rounded = 0;
  std::from_chars(plain.data(), plain.data() + length, rounded);
  return rounded;
}

}  // namespace depreciation
