// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of the fuzz targets: a broken one prints what broke and aborts, which libFuzzer
// reports as a crash with the input that caused it.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace depreciation {

inline void Check(bool condition, const char* what, const std::string& detail) {
  if (condition) return;
  std::fprintf(stderr, "broken check: %s: %s\n", what, detail.c_str());
  std::abort();
}

inline bool IsPrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

}  // namespace depreciation
