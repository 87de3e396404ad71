// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/utf8_text.h"

#include <utf8proc.h>

namespace depreciation {
namespace {

// The length of the UTF-8 sequence at the start of `text`, whose first byte is 0x80 or more; 0
// when it is not a well-formed one.
std::size_t SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  unsigned char low = 0x80;   // the range of the second byte, which rules out overlong forms,
  unsigned char high = 0xBF;  // surrogates and code points past U+10FFFF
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
  if (text.size() < length) return 0;
  const auto second = static_cast<unsigned char>(text[1]);
  if (second < low || second > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// The bytes of the character at the start of `text` that EscapeControls writes escaped: 0 for a
// character kept as it is.
std::size_t EscapedLength(std::string_view text, KeptControls kept) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x20 || lead == 0x7F) {
    const bool keep =
        kept == KeptControls::TabAndLineEnds && (lead == '\t' || lead == '\n' || lead == '\r');
    return keep ? 0 : 1;
  }
  if (lead < 0x80) return 0;
  const std::size_t length = SequenceLength(text);
  if (length == 0) return 1;
  const auto second = static_cast<unsigned char>(text[1]);
  if (lead == 0xC2 && second < 0xA0) return 2;  // C1 controls, U+0080 to U+009F
  if (lead == 0xEF && second == 0xBF && static_cast<unsigned char>(text[2]) >= 0xBE) return 3;
  return 0;
}

// The length of the kept character at the start of `text`.
std::size_t KeptLength(std::string_view text) {
  const std::size_t length = static_cast<unsigned char>(text[0]) < 0x80 ? 1 : SequenceLength(text);
  return length == 0 ? 1 : length;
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
    const std::size_t length = SequenceLength(text.substr(i));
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
    i += KeptLength(text.substr(i));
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
      const std::size_t length = KeptLength(rest);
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
    const std::size_t length = KeptLength(rest);
    utf8proc_int32_t codePoint = 0;
    utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(rest.data()),
                     static_cast<utf8proc_ssize_t>(length), &codePoint);
    width += static_cast<std::size_t>(utf8proc_charwidth(codePoint));
    i += length;
  }
  return width;
}

}  // namespace depreciation
