// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/utf8_sequence.h"

namespace depreciation {

// The text must not be empty. An ASCII first byte also gives 0, so callers handle bytes below 0x80
// themselves.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  unsigned char low = 0x80;   // the range of the second byte, which rules out overlong forms,
  unsigned char high = 0xBF;  // surrogates and code points past U+10FFFF
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // This must come before the second byte is read, or a cut sequence would be read past its end.
  if (text.size() < length) return 0;
  const auto second = static_cast<unsigned char>(text[1]);
  if (second < low || second > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

std::size_t EscapedCharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x20 || lead == 0x7F) return 1;
  if (lead < 0x80) return 0;
  const std::size_t length = Utf8SequenceLength(text);
  // Only the bad byte is escaped, so reading resumes right after it: in E2 28 the "(" is still
  // shown.
  if (length == 0) return 1;
  const auto second = static_cast<unsigned char>(text[1]);
  if (lead == 0xC2 && second < 0xA0) return 2;  // C1 controls, U+0080 to U+009F
  // U+FFFE is EF BF BE and U+FFFF is EF BF BF; the third byte exists, since the sequence was found
  // well formed.
  if (lead == 0xEF && second == 0xBF && static_cast<unsigned char>(text[2]) >= 0xBE) return 3;
  return 0;
}

// Never returns 0, so a loop stepping by it moves on even over malformed bytes.
std::size_t CharacterLength(std::string_view text) {
  const std::size_t length =
      static_cast<unsigned char>(text[0]) < 0x80 ? 1 : Utf8SequenceLength(text);
  return length == 0 ? 1 : length;
}

}  // namespace depreciation
