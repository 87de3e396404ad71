// SPDX-License-Identifier: GPL-3.0-or-later
// Start tags as the sheet chunkers' scan reads them, from their text: their name and their
// attributes as written (character references left as they are).
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace depreciation {

bool IsXmlBlank(char c);
// The element's name, as written, of start tag `tag` ("<row r=\"5\">" gives "row").
std::string_view TagName(std::string_view tag);
// Each attribute of `tag`, name and value as written, until `visit` returns false.
void ForEachTagAttribute(std::string_view tag,
                         const std::function<bool(std::string_view, std::string_view)>& visit);
// The value of the attribute `name`; none when the tag has none.
std::optional<std::string_view> TagAttribute(std::string_view tag, std::string_view name);

}  // namespace depreciation
