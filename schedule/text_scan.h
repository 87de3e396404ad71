// SPDX-License-Identifier: GPL-3.0-or-later
// Character tests shared by the readers of number and date texts.
#pragma once

#include <string_view>

namespace depreciation {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// `text` without the blanks around it.
inline std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace depreciation
