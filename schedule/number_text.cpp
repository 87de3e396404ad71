// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "errors.h"
#include "text_scan.h"

namespace depreciation {
namespace {

// The integer digits of `part` with their commas removed, when the commas (if any) group the
// digits in threes counted from the right.
std::optional<std::string> UngroupedDigits(std::string_view part) {
  std::string digits;
  digits.reserve(part.size());
  const auto firstComma = part.find(',');
  if (firstComma == std::string_view::npos) {
    for (char c : part) {
      if (!IsDigit(c)) return std::nullopt;
      digits += c;
    }
    return digits;
  }
  // The leading group has one to three digits, so ",123" and "1234,567" are refused.
  if (firstComma == 0 || firstComma > 3) return std::nullopt;
  for (std::size_t i = 0; i < part.size(); ++i) {
    const bool commaPlace = i >= firstComma && (i - firstComma) % 4 == 0;
    // Refuses both a comma out of place and a digit where a comma is due. Places before the first
    // comma never count as comma places.
    if (commaPlace != (part[i] == ',')) return std::nullopt;
    if (!commaPlace) {
      if (!IsDigit(part[i])) return std::nullopt;
      digits += part[i];
    }
  }
  // The loop checks only the places that exist, so a short last group is caught here: "1,23" has 3
  // characters from its comma, not a multiple of 4.
  if ((part.size() - firstComma) % 4 != 0) return std::nullopt;
  return digits;
}

// The text in the plain form that from_chars reads ("-1600.5", "0.91"), or nothing when the text
// is no number.
std::optional<std::string> PlainNumberText(std::string_view text) {
  text = TrimBlanks(text);
  std::string plain;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    // Only the minus is copied, because from_chars does not accept a leading plus.
    if (text.front() == '-') plain += '-';
    text.remove_prefix(1);
  }
  const auto point = text.find('.');
  const std::string_view integerPart = text.substr(0, point);
  const std::string_view fractionPart =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  const auto integerDigits = UngroupedDigits(integerPart);
  if (!integerDigits) return std::nullopt;
  if (!std::all_of(fractionPart.begin(), fractionPart.end(), IsDigit)) return std::nullopt;
  if (integerDigits->empty() && fractionPart.empty()) return std::nullopt;
  // A text such as ".5" gets a 0 before its point and becomes "0.5"; "5." loses its point below
  // and becomes "5".
  plain += integerDigits->empty() ? std::string("0") : *integerDigits;
  if (!fractionPart.empty()) {
    plain += '.';
    plain += fractionPart;
  }
  return plain;
}

// Takes the output of PlainNumberText; a leading minus is passed over because it is neither a
// point nor a digit from 1 to 9.
bool HasNonZeroIntegerDigit(std::string_view plain) {
  for (char c : plain) {
    if (c == '.') return false;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

template <typename T>
T ReadNumber(std::string_view text, std::string_view field, std::string_view widthName) {
  const auto plain = PlainNumberText(text);
  if (!plain) {
    throw ConversionError(std::string(field) + ": " + Quoted(text) + " is not a number");
  }
  T value{};
  const char* first = plain->data();
  const char* last = first + plain->size();
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
  // from_chars reports the same error for a number too large and one too small, and leaves value
  // unset, so the digits decide. A 1 followed by 400 zeros has a nonzero integer digit and throws;
  // a point followed by 400 zeros and a 1 has none and gives 0.
  if (error == std::errc::result_out_of_range) {
    if (HasNonZeroIntegerDigit(*plain)) {
      throw OverflowError(std::string(field) + ": " + Quoted(text) + " is too large for " +
                          std::string(widthName));
    }
    return T{0};
  }
  if (error != std::errc{} || end != last) {
    throw ConversionError(std::string(field) + ": " + Quoted(text) + " is not a number");
  }
  return value;
}

}  // namespace

float TextToSingle(std::string_view text, std::string_view field) {
  return ReadNumber<float>(text, field, "single precision");
}

double TextToDouble(std::string_view text, std::string_view field) {
  return ReadNumber<double>(text, field, "double precision");
}

bool FitsSingle(double value) {
  // Halfway between the largest single and the next power of two rounds up to infinity.
  constexpr double kOverflowThreshold = 0x1.ffffffp+127;
  // The comparison is strict because the halfway value itself would round to 2^128, past the
  // largest single. Infinities and NaN fail it as well.
  return std::fabs(value) < kOverflowThreshold;
}

float NearestSingle(double value) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  // A value above the largest single but under the threshold in FitsSingle rounds down to that
  // largest single. It is returned directly, so the cast below never sees a value outside the
  // finite range of float.
  if (std::fabs(value) > kLargest) return static_cast<float>(std::copysign(kLargest, value));
  return static_cast<float>(value);
}

float NumberToSingle(double value, std::string_view what) {
  // FitsSingle looks at the magnitude, so a large negative value is refused like a large positive
  // one, and so is NaN.
  if (!FitsSingle(value)) {
    throw OverflowError(std::string(what) + " is too large for single precision");
  }
  return NearestSingle(value);
}

std::string ShortestText(double value) {
  // The longest shortest form of a finite double takes 24 characters, as in
  // "-1.7976931348623157e+308", so 32 are enough and the error code is not consulted.
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  // to_chars writes no terminating null; the end pointer marks where the text stops.
  return {buffer.data(), result.ptr};
}

}  // namespace depreciation
