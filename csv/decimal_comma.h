// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts as a decimal-comma locale writes them (1.234,56; 1 234,56; 1234,56), turned text
// for text into the decimal-point form the calculation reads (1234.56): no figure is rounded or
// passes through binary floating point.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace depreciation {

// Blanks around the text are ignored; an optional + or -; digits, plain or grouped in threes by
// a point or a blank (a space, U+00A0 or U+202F), the same one throughout; an optional comma
// with digits after it; at least one digit in all. None for any other text.
std::optional<std::string> DecimalCommaAsPoint(std::string_view text);

}  // namespace depreciation
