// SPDX-License-Identifier: GPL-3.0-or-later
// The escapes of Office Open XML strings: a character XML cannot hold is written _xHHHH_ (its
// UTF-16 code unit in hex), and an underscore that would begin one as _x005F_.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace depreciation {

// Replaces each _xHHHH_ in `text` by its character (a lone surrogate stays as it is written).
void DecodeOoxmlEscapes(std::string& text);

// Appends `text` to `out` with the escapes that begin before `until` decoded, as
// DecodeOoxmlEscapes would decode them in the whole text; returns where it stopped: `until`, or
// the end of an escape that began before it. A text read in pieces is decoded as it comes with
// `until` 6 bytes short of what has come, so that every escape begun before it has come whole.
std::size_t AppendDecodedOoxml(std::string_view text, std::size_t until, std::string& out);

// True when `text` begins with what a reader takes for an escape: _x, four hexadecimal digits
// and _. A writer writes the underscore of such a text as _x005F_.
bool StartsOoxmlEscape(std::string_view text);

}  // namespace depreciation
