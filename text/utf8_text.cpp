// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/utf8_text.h"

#include <utf8proc.h>

#include "schedule/utf8_sequence.h"

namespace depreciation {
namespace {

// The bytes of the character at the start of `text` that EscapeControls writes escaped: 0 for a
// character kept as it is.
std::size_t EscapedLength(std::string_view text, KeptControls kept) {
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
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
  }
}

}  // namespace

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
    if (byte >= 0x20 && byte < 0x7F) {
      ++i;
      continue;
    }
    if (EscapedLength(text.substr(i), kept) > 0) return true;
    i += CharacterLength(text.substr(i));
  }
  return false;
}

std::string EscapeControls(std::string_view text, KeptControls kept) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::string_view rest = text.substr(i);
    const std::size_t escaped = EscapedLength(rest, kept);
    if (escaped > 0) {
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
    if (byte >= 0xF0) ++units;           // past U+FFFF: a surrogate pair
  }
  return units;
}

std::size_t DisplayWidth(std::string_view text) {
  // Printable ASCII, all of nearly every text, takes a column a byte.
  const auto printable = [](char c) { return static_cast<unsigned char>(c) - 0x20U < 0x5FU; };
  std::size_t i = 0;
  while (i < text.size() && printable(text[i])) ++i;
  std::size_t width = i;
  while (i < text.size()) {
    const std::string_view rest = text.substr(i);
    if (printable(rest[0])) {
      ++width;
      ++i;
      continue;
    }
    // A control character or a byte that is not UTF-8 takes the columns of its escape.
    const std::size_t escaped = EscapedLength(rest, KeptControls::None);
    if (escaped > 0) {
      for (std::size_t k = 0; k < escaped; ++k) {
        const auto byte = static_cast<unsigned char>(rest[k]);
        width += byte == '\t' || byte == '\n' || byte == '\r' ? 2 : 4;
      }
      i += escaped;
      continue;
    }
    // Wide and fullwidth characters take two columns, combining marks none, as terminals show
    // them.
    const std::size_t length = CharacterLength(rest);
    utf8proc_int32_t codePoint = 0;
    utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(rest.data()),
                     static_cast<utf8proc_ssize_t>(length), &codePoint);
    width += static_cast<std::size_t>(utf8proc_charwidth(codePoint));
    i += length;
  }
  return width;
}

}  // namespace depreciation
