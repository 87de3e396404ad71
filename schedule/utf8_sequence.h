// SPDX-License-Identifier: GPL-3.0-or-later
// The UTF-8 sequences of a text, for the messages that show it and the outputs that make it safe:
// which characters are written as they are and which are escaped.
#pragma once

#include <cstddef>
#include <string_view>

namespace depreciation {

// The length of the well-formed UTF-8 sequence at the start of `text`, whose first byte is 0x80
// or more: 0 for a stray continuation byte, an overlong form, a surrogate, a code point past
// U+10FFFF or a cut sequence.
std::size_t Utf8SequenceLength(std::string_view text);

// The bytes at the start of non-empty `text` that are escaped wherever a text is shown: a control
// character (C0, DEL or C1), the non-characters U+FFFE and U+FFFF, or a byte that is not UTF-8;
// 0 for a character shown as it is.
std::size_t EscapedCharacterLength(std::string_view text);

// The length of the character at the start of non-empty `text`: a UTF-8 sequence, or one byte.
std::size_t CharacterLength(std::string_view text);

}  // namespace depreciation
