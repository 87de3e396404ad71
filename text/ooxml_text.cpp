// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/ooxml_text.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace depreciation {
namespace {

// Decodes _xHHHH_ escapes into UTF-8 in one pass from left to right. EscapedUnit recognises the
// form, Escape refuses surrogate units, and AppendDecodedOoxml copies plain stretches and appends
// decoded characters. StartsOoxmlEscape asks EscapedUnit directly, so _xD800_ counts as an escape
// there although decoding leaves it as written.
constexpr std::size_t kEscapeLength = 7;  // _xHHHH_
constexpr unsigned kSurrogatesBegin = 0xD800;
constexpr unsigned kSurrogatesEnd = 0xE000;

std::optional<unsigned> HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return std::nullopt;
}

// The code unit of the escape `text` begins with, surrogates too.
std::optional<unsigned> EscapedUnit(std::string_view text) {
  if (text.size() < kEscapeLength || text[0] != '_' || text[1] != 'x' || text[6] != '_') {
    return std::nullopt;
  }
  unsigned unit = 0;
  for (std::size_t i = 2; i < 6; ++i) {
    const auto digit = HexDigit(text[i]);
    if (!digit) return std::nullopt;
    unit = unit * 16 + *digit;
  }
  return unit;
}

std::optional<unsigned> Escape(std::string_view text) {
  const auto unit = EscapedUnit(text);
  if (unit && *unit >= kSurrogatesBegin && *unit < kSurrogatesEnd) return std::nullopt;
  return unit;
}

// Three bytes are enough, as four hex digits give at most 0xFFFF: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::size_t AppendDecodedOoxml(std::string_view text, std::size_t until, std::string& out) {
  std::size_t i = 0;
  while (i < until && i < text.size()) {
    const std::size_t underscore = text.find('_', i);
    // With no underscore left, find returns npos, and the minimum falls back to the nearer end.
    const std::size_t plain = std::min({underscore, until, text.size()});
    out.append(text.substr(i, plain - i));
    i = plain;
    if (i >= until || i >= text.size()) break;
    if (const auto unit = Escape(text.substr(i))) {
      AppendUtf8(out, *unit);
      // Skips the whole escape and never rescans its result, so _x005F_x0041_ yields the text
      // _x0041_ and not A.
      i += kEscapeLength;
    } else {
      // Only this underscore is copied, as an escape may begin at the next character: __x0041_
      // gives _A.
      out += text[i++];
    }
  }
  return i;
}

void DecodeOoxmlEscapes(std::string& text) {
  if (text.find("_x") == std::string::npos) return;
  std::string decoded;
  decoded.reserve(text.size());
  AppendDecodedOoxml(text, text.size(), decoded);
  text = std::move(decoded);
}

bool StartsOoxmlEscape(std::string_view text) { return EscapedUnit(text).has_value(); }

}  // namespace depreciation
