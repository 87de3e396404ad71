// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_text.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "schedule/errors.h"
#include "text/utf8_text.h"

namespace depreciation {
namespace {

// U+0080 to U+009F, whose UTF-8 is 0xC2 followed by 0x80 to 0x9F.
bool HasC1Control(std::string_view text) {
  // Comparing i + 1 with the size keeps the second byte in range and lets empty text fall through,
  // where size() - 1 would wrap.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    // 0xC2 is never a continuation byte, so a match cannot start inside another character of valid
    // UTF-8.
    if (static_cast<unsigned char>(text[i]) == 0xC2 &&
        static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      return true;
    }
  }
  return false;
}

std::string CodePointName(char32_t codePoint) {
  std::array<char, 16> name{};
  const int length =
      std::snprintf(name.data(), name.size(), "U+%04X", static_cast<unsigned>(codePoint));
  return {name.data(), static_cast<std::size_t>(length)};
}

// 4000 as "4,000".
std::string GroupedCount(std::size_t count) {
  const std::string digits = std::to_string(count);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where a multiple of three digits remains: for 4000 at i = 1, three are left.
    // The test on i keeps 400 from becoming ",400".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

bool IsUnicodeSpace(utf8proc_int32_t codePoint) {
  // The plain blank is in category ZS as well, so it has to be let through before the category is
  // read.
  if (codePoint == U' ') return false;
  const utf8proc_category_t category = utf8proc_category(codePoint);
  return category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL ||
         category == UTF8PROC_CATEGORY_ZP;
}

// Calls `visit` with each code point of `text` and the offset after it, until it returns true or
// the text ends or stops being UTF-8.
template <typename Visit>
void ForEachCodePoint(std::string_view text, Visit visit) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    utf8proc_int32_t codePoint = 0;
    const utf8proc_ssize_t length =
        utf8proc_iterate(bytes + i, static_cast<utf8proc_ssize_t>(text.size() - i), &codePoint);
    if (length <= 0) return;
    // Moves on before the visit, so that the visitor gets the offset after the code point and can
    // tell the last one by it.
    i += static_cast<std::size_t>(length);
    if (visit(codePoint, i)) return;
  }
}

}  // namespace

// Never returns, and callers rely on that: they have no return of their own after it.
void RefuseJournalText(std::string_view field, std::string_view text, std::string_view why) {
  throw ConversionError(std::string(field) + ": " + Quoted(text) + " " + std::string(why));
}

void RefuseControlCharacters(std::string_view field, std::string_view text,
                             std::string_view format) {
  // Plain char may be signed, and then the bytes of "é" would be negative and count as below 0x20.
  const bool controls = std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
  if (controls || HasC1Control(text)) {
    RefuseJournalText(field, text,
                      "holds a line end or another control character, which " +
                          std::string(format) + " cannot carry");
  }
  // Tested last, so text that has a control character and is also malformed is reported for the
  // control character.
  if (!IsValidUtf8(text)) {
    RefuseJournalText(field, text, "is not UTF-8 text, which " + std::string(format) + " needs");
  }
}

bool EndsWithSpace(std::string_view text) {
  // Stays false for empty text, and for text that stops being UTF-8 before its end.
  bool ends = false;
  ForEachCodePoint(text, [&](utf8proc_int32_t codePoint, std::size_t after) {
    if (after == text.size()) ends = codePoint == U' ' || IsUnicodeSpace(codePoint);
    return false;
  });
  return ends;
}

void RefuseUnicodeSpaces(std::string_view field, std::string_view text) {
  // The first such space throws out of the walk. The walk stops quietly at malformed UTF-8, so
  // spaces after that point are not seen unless the text has been checked as UTF-8 before.
  ForEachCodePoint(text, [&](utf8proc_int32_t codePoint, std::size_t /*after*/) {
    if (IsUnicodeSpace(codePoint)) {
      RefuseJournalText(field, text,
                        "holds " + CodePointName(static_cast<char32_t>(codePoint)) +
                            ", a space other than the plain blank or a line or paragraph "
                            "separator, which hledger and ledger do not read alike");
    }
    return false;
  });
}

void RefuseLongText(std::string_view field, std::string_view text, std::size_t longest,
                    std::string_view format) {
  // Counts bytes, not characters, so "é" takes two. Text of exactly the longest length passes.
  if (text.size() <= longest) return;
  RefuseJournalText(field, text,
                    "is longer than the " + GroupedCount(longest) + " bytes that " +
                        std::string(format) + " has room for on a line");
}

}  // namespace depreciation
