// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of the fuzz targets: a broken one prints what broke and aborts, which libFuzzer
// reports as a crash with the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "schedule/utf8_sequence.h"

namespace depreciation {

inline void Check(bool condition, const char* what, const std::string& detail) {
  if (condition) return;
  std::fprintf(stderr, "broken check: %s: %s\n", what, detail.c_str());
  std::abort();
}

// A message shows every character as it is, but for control characters and bytes that are not
// UTF-8, which it escapes: nothing in it can move a terminal or be mistaken for another text.
inline bool IsShownSafely(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); at += CharacterLength(text.substr(at))) {
    if (EscapedCharacterLength(text.substr(at)) != 0) return false;
  }
  return true;
}

}  // namespace depreciation
