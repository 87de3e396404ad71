// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/xml_tags.h"

namespace depreciation {

// Takes a start tag apart by scanning its text, giving names and values as views into it.
// ForEachTagAttribute skips the name that TagName finds and walks the attributes one by one.
// TagAttribute uses that walk and stops it at the first match.
bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TagName(std::string_view tag) {
  std::size_t end = 1;
  while (end < tag.size() && !IsXmlBlank(tag[end]) && tag[end] != '/' && tag[end] != '>') ++end;
  return tag.substr(1, end - 1);
}

void ForEachTagAttribute(std::string_view tag,
                         const std::function<bool(std::string_view, std::string_view)>& visit) {
  // The 1 is for the opening `<`: in `<row r="5">` the walk starts at 4.
  std::size_t i = 1 + TagName(tag).size();
  for (;;) {
    while (i < tag.size() && IsXmlBlank(tag[i])) ++i;
    if (i >= tag.size() || tag[i] == '/' || tag[i] == '>') return;
    const std::size_t nameStart = i;
    while (i < tag.size() && tag[i] != '=' && !IsXmlBlank(tag[i])) ++i;
    const std::string_view attribute = tag.substr(nameStart, i - nameStart);
    while (i < tag.size() && IsXmlBlank(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') return;
    ++i;
    while (i < tag.size() && IsXmlBlank(tag[i])) ++i;
    // A tag malformed here ends the walk quietly; attributes already visited stand.
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return;
    const char quote = tag[i++];
    // Only the same quote closes a value, so it may hold the other quote, `/` or `>`.
    const std::size_t close = tag.find(quote, i);
    if (close == std::string_view::npos) return;
    if (!visit(attribute, tag.substr(i, close - i))) return;
    i = close + 1;
  }
}

std::optional<std::string_view> TagAttribute(std::string_view tag, std::string_view name) {
  std::optional<std::string_view> found;
  ForEachTagAttribute(tag, [&](std::string_view attribute, std::string_view value) {
    if (attribute != name) return true;
    found = value;
    return false;
  });
  return found;
}

}  // namespace depreciation
