// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts read as exact decimals, with no binary rounding.
//
// A number text is: optional blanks, an optional + or -, digits (plain, or grouped by commas in
// threes), an optional point with digits after it, optional blanks; at least one digit in all.
// Any number of digits is read exactly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace depreciation {

struct ExactDecimal {
  bool negative = false;
  std::string integerDigits;   // without commas or leading zeros: "" for 0
  std::string fractionDigits;  // as typed, trailing zeros included

  bool IsWhole() const;
  bool IsZero() const;
};

// The decimal that `text` writes; a ConversionError naming `field` and the text otherwise.
ExactDecimal ReadDecimal(std::string_view text, std::string_view field);

// The magnitude of the integer part, saturated at `ceiling`.
std::uint64_t IntegerPartAtMost(const ExactDecimal& number, std::uint64_t ceiling);

}  // namespace depreciation
