// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 checks for the register's texts and the width of a text on a terminal.
#pragma once

#include <cstddef>
#include <string_view>

namespace depreciation {

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or code points past
// U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The number of code points, which is the width of most texts in a terminal's columns.
std::size_t DisplayWidth(std::string_view text);

}  // namespace depreciation
