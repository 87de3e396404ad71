// SPDX-License-Identifier: GPL-3.0-or-later
// The field separator of a CSV file as spreadsheets in any locale write it: a comma, a
// semicolon or a tab, found from the heading line.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace depreciation {

// The separator that stands between the headings of `start`, the file's first bytes (a
// byte-order mark, then at least the heading line, or all of a shorter file): whichever of
// comma, semicolon and tab occurs outside quotes before the first line end outside quotes; a
// comma when none does. UsageError naming `fileName` when more than one does.
char FindSeparator(std::string_view start, std::string_view fileName);

// Where the heading line of `start` ends: its first line end outside quotes; none when `start`
// holds no such line end.
std::optional<std::size_t> HeadingLineEnd(std::string_view start);

// The separator an option names: ",", ";" or "tab"; none for any other text.
std::optional<char> SeparatorNamed(std::string_view name);

}  // namespace depreciation
