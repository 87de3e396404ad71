// SPDX-License-Identifier: GPL-3.0-or-later
// The checks the journal formats share on the texts they are given.
#pragma once

#include <string>
#include <string_view>

namespace depreciation {

// ConversionError naming `field` and `text`, saying that `format` cannot carry it because the
// text `why`: "Asset: \"A;B\" holds \";\", which ends a ledger description".
[[noreturn]] void RefuseJournalText(std::string_view field, std::string_view text,
                                    std::string_view why);

// RefuseJournalText for a text that holds a line end or another control character.
void RefuseControlCharacters(std::string_view field, std::string_view text,
                             std::string_view format);

}  // namespace depreciation
