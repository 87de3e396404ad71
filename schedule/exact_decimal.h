// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts read as exact decimals, with no binary rounding.
//
// A number text is: optional blanks, an optional + or -, digits (plain, or grouped by commas in
// threes), an optional point with digits after it, optional blanks; at least one digit in all.
// Any number of digits is read exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace depreciation {

// Views into the text read, which must outlive it.
struct ExactDecimal {
  bool negative = false;
  std::string_view integerDigits;   // as typed: may hold leading zeros and group commas
  std::string_view fractionDigits;  // as typed, trailing zeros included

  bool IsWhole() const;
  bool IsZero() const;
  // The count of integer digits from the first that is not 0.
  std::size_t SignificantIntegerDigits() const;
};

// The decimal that `text` writes; a ConversionError naming `field` and the text otherwise.
ExactDecimal ReadDecimal(std::string_view text, std::string_view field);

// The magnitude of the integer part, saturated at `ceiling`.
std::uint64_t IntegerPartAtMost(const ExactDecimal& number, std::uint64_t ceiling);

}  // namespace depreciation
