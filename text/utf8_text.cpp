// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/utf8_text.h"

#include <algorithm>

#include "schedule/utf8_sequence.h"

namespace depreciation {
namespace {

// The bytes of the character at the start of `text` that EscapeControls writes escaped: 0 for a
// character kept as it is.
std::size_t EscapedLength(std::string_view text, KeptControls kept) {
  // Reads the first byte unchecked, so `text` must not be empty; both callers stay within their
  // loop bounds.
  const auto lead = static_cast<unsigned char>(text[0]);
  if (kept == KeptControls::TabAndLineEnds && (lead == '\t' || lead == '\n' || lead == '\r')) {
    return 0;
  }
  return EscapedCharacterLength(text);
}

void AppendEscapedByte(std::string& out, unsigned char byte) {
  constexpr char kHex[] = "0123456789abcdef";
  switch (byte) {
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      out += "\\x";
      // High four bits first, then the low four: byte 0x1b is written \x1b.
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
  }
}

}  // namespace

// Steps over ASCII a byte at a time and other characters by whole sequences; a length of 0 means
// malformed. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(text.substr(i));
    if (length == 0) return false;
    i += length;
  }
  return true;
}

bool HasControls(std::string_view text, KeptControls kept) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Printable ASCII is never escaped and skips the fuller check; 0x7F is left out because DEL is
    // a control.
    if (byte >= 0x20 && byte < 0x7F) {
      ++i;
      continue;
    }
    if (EscapedLength(text.substr(i), kept) > 0) return true;
    i += CharacterLength(text.substr(i));
  }
  return false;
}

// Walks by whole characters, using the same EscapedLength test as HasControls, so the two agree on
// what changes. The reserve is only a starting size, since one escaped byte takes two or four
// characters.
std::string EscapeControls(std::string_view text, KeptControls kept) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::string_view rest = text.substr(i);
    const std::size_t escaped = EscapedLength(rest, kept);
    if (escaped > 0) {
      // Each byte of an escaped character gets its own escape, so a two-byte control comes out as
      // two \x groups.
      for (std::size_t k = 0; k < escaped; ++k) {
        AppendEscapedByte(out, static_cast<unsigned char>(rest[k]));
      }
      i += escaped;
    } else {
      const std::size_t length = CharacterLength(rest);
      out.append(rest.substr(0, length));
      i += length;
    }
  }
  return out;
}

std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++units;  // each code point's first byte
    // A lead byte from 0xF0 counts a second time: a four-byte character gives 2 units, a
    // three-byte one 1.
    if (byte >= 0xF0) ++units;           // past U+FFFF: a surrogate pair
  }
  return units;
}

std::size_t DisplayWidth(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace depreciation
