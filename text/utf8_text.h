// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 checks for the register's texts, the width of a text on a terminal, and texts made safe
// for a terminal or a workbook cell.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace depreciation {

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or code points past
// U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The columns `text` takes on a terminal, by the Unicode rules terminals follow: East Asian Wide
// and Fullwidth characters two, combining marks none, others one; a control character or a byte
// that is not UTF-8 as many as its escape (see EscapeControls) takes.
std::size_t DisplayWidth(std::string_view text);

// Which characters EscapeControls leaves as they are, besides printable text.
enum class KeptControls { None, TabAndLineEnds };

// `text` with control characters (C0, DEL and C1), the non-characters U+FFFE and U+FFFF and bytes
// that are not UTF-8 written as messages write them (\t, \n, \r, \x1b, \xc2\x9b), so that a
// terminal never takes them for commands and a workbook can carry them; other text is kept.
std::string EscapeControls(std::string_view text, KeptControls kept);

// True when EscapeControls would change `text`.
bool HasControls(std::string_view text, KeptControls kept);

// The length of valid UTF-8 `text` in UTF-16 code units, as spreadsheets count a cell's length.
std::size_t Utf16Length(std::string_view text);

}  // namespace depreciation
