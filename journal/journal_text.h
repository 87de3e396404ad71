// SPDX-License-Identifier: GPL-3.0-or-later
// The checks the journal formats share on the texts they are given.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace depreciation {

// ConversionError naming `field` and `text`, saying that `format` cannot carry it because the
// text `why`: "Asset: \"A;B\" holds \";\", which ends a ledger description".
[[noreturn]] void RefuseJournalText(std::string_view field, std::string_view text,
                                    std::string_view why);

// RefuseJournalText for a text that holds a line end or another control character (C0, DEL or
// C1), or bytes that are not UTF-8.
void RefuseControlCharacters(std::string_view field, std::string_view text,
                             std::string_view format);

// RefuseJournalText for a text, UTF-8 without control characters, that holds a space other than
// the plain blank (U+00A0, U+2003, U+3000...) or a line or paragraph separator, which hledger and
// ledger read in different ways: as a blank, as the end of an account, or as it is.
void RefuseUnicodeSpaces(std::string_view field, std::string_view text);

// RefuseJournalText for a text longer than `longest` bytes, which `format` cannot carry on one of
// its lines.
void RefuseLongText(std::string_view field, std::string_view text, std::size_t longest,
                    std::string_view format);

// True when UTF-8 `text` ends with a blank or another space (U+00A0, U+3000...).
bool EndsWithSpace(std::string_view text);

}  // namespace depreciation
