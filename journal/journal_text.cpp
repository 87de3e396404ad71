// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_text.h"

#include <algorithm>

#include "schedule/errors.h"

namespace depreciation {

void RefuseJournalText(std::string_view field, std::string_view text, std::string_view why) {
  throw ConversionError(std::string(field) + ": " + Quoted(text) + " " + std::string(why));
}

void RefuseControlCharacters(std::string_view field, std::string_view text,
                             std::string_view format) {
  if (std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
      })) {
    RefuseJournalText(field, text,
                      "holds a line end or another control character, which " +
                          std::string(format) + " cannot carry");
  }
}

}  // namespace depreciation
