// SPDX-License-Identifier: GPL-3.0-or-later
// The escapes of Office Open XML strings: a character XML cannot hold is written _xHHHH_ (its
// UTF-16 code unit in hex), and an underscore that would begin one as _x005F_.
#pragma once

#include <string>

namespace depreciation {

// Replaces each _xHHHH_ in `text` by its character (a lone surrogate stays as it is written).
void DecodeOoxmlEscapes(std::string& text);

}  // namespace depreciation
