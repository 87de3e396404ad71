#include "amount_format.h"

#include <array>
#include <charconv>
#include <cmath>

#include "errors.h"
#include "number_text.h"

namespace depreciation {
namespace {

// A decimal rounded to cents: sign, integer digits without leading zeros, two cent digits.
struct Cents {
  bool negative = false;
  std::string integerDigits;
  std::string centDigits;
};

// Adds one to a string of decimal digits, in place.
void IncrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

template <typename T>
Cents RoundShortestDecimal(T value) {
  if (!std::isfinite(value)) {
    throw FloatingPointError("Amount: " + std::to_string(value) + " is not a finite number");
  }
  // The shortest significant digits, then laid out as a plain decimal.
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::scientific);
  std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));

  Cents cents;
  if (text.front() == '-') {
    cents.negative = true;
    text.remove_prefix(1);
  }
  const auto exponentMark = text.find('e');
  std::string significant;
  for (char c : text.substr(0, exponentMark)) {
    if (c != '.') significant += c;
  }
  int exponent = 0;
  const std::string_view exponentText = text.substr(exponentMark + 1);
  std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                  exponentText.data() + exponentText.size(), exponent);

  // Lay the significant digits out around the point: the first stands at 10^exponent.
  std::string integerPart;
  std::string fraction;
  if (exponent < 0) {
    // Below 0.001 nothing reaches the third decimal place, so the fraction stays zero.
    if (exponent >= -3) {
      fraction.assign(static_cast<std::size_t>(-exponent - 1), '0');
      fraction.append(significant);
    }
  } else {
    const auto integerLength = static_cast<std::size_t>(exponent) + 1;
    integerPart = significant.substr(0, integerLength);
    integerPart.resize(integerLength, '0');
    if (significant.size() > integerLength) fraction = significant.substr(integerLength);
  }
  fraction.resize(std::max<std::size_t>(fraction.size(), 3), '0');

  // The integer digits followed by the two cent digits, rounded as one number.
  std::string digits(integerPart);
  digits += fraction.substr(0, 2);
  if (fraction[2] >= '5') IncrementDigits(digits);

  cents.centDigits = digits.substr(digits.size() - 2);
  const auto integerDigits = digits.substr(0, digits.size() - 2);
  const auto firstNonZero = integerDigits.find_first_not_of('0');
  if (firstNonZero != std::string::npos) cents.integerDigits = integerDigits.substr(firstNonZero);
  if (cents.integerDigits.empty() && cents.centDigits == "00") cents.negative = false;
  return cents;
}

std::string GroupedInThrees(const std::string& digits) {
  std::string grouped;
  grouped.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

template <typename T>
std::string Format(T amount) {
  const Cents cents = RoundShortestDecimal(amount);
  std::string text;
  if (cents.negative) text += '-';
  text += GroupedInThrees(cents.integerDigits);
  text += '.';
  text += cents.centDigits;
  return text;
}

}  // namespace

std::string FormatAmount(float amount) { return Format(amount); }

std::string FormatAmount(double amount) { return Format(amount); }

std::string FormatAmount(std::string_view text, std::string_view field) {
  return Format(TextToDouble(text, field));
}

double RoundToCents(double value) {
  const Cents cents = RoundShortestDecimal(value);
  std::string plain = cents.negative ? "-" : "";
  plain += cents.integerDigits.empty() ? "0" : cents.integerDigits;
  plain += '.';
  plain += cents.centDigits;
  double rounded = 0;
  std::from_chars(plain.data(), plain.data() + plain.size(), rounded);
  return rounded;
}

}  // namespace depreciation
