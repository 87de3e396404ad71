// SPDX-License-Identifier: GPL-3.0-or-later
// What one XML token read may hold, so that a crafted document cannot take unbounded memory.
// The defaults are the program's; tests pass small ones.
#pragma once

#include <cstdint>

namespace depreciation {

// The longest XML token (a start tag with its attributes, a run of text between two tags).
inline constexpr std::uint64_t kMostXmlTokenBytes = std::uint64_t{16} << 20;

struct XmlLimits {
  std::uint64_t tokenBytes = kMostXmlTokenBytes;
};

}  // namespace depreciation
