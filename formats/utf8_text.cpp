// SPDX-License-Identifier: GPL-3.0-or-later
#include "utf8_text.h"

#include <algorithm>

namespace depreciation {

// Checks that text is well-formed UTF-8, and counts its characters for lining up columns. The
// check goes from lead byte to lead byte, taking the length of the sequence and the limits of its
// second byte from the lead; empty text passes. The count checks nothing and only passes over
// continuation bytes.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;   // the range of the second byte, which rules out overlong forms,
    unsigned char high = 0xBF;  // surrogates and code points past U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      // Without the higher floor, E0 80 80 would pass as a three-byte form of zero.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      // Reached by a continuation byte in the lead's place, by C0 and C1, which could only begin
      // overlong forms, and by F5 upwards.
      return false;
    }
    // Stops a sequence cut short by the end of the text before its bytes are read; i is below the
    // size, so the difference cannot wrap.
    if (text.size() - i < length) return false;
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if (second < low || second > high) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

std::size_t DisplayWidth(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // Continuation bytes have the top bits 10, so the pair C3 A9 counts as one column, as a single
    // ASCII byte does.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace depreciation
