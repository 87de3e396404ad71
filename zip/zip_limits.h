// SPDX-License-Identifier: GPL-3.0-or-later
// What a zip archive read may hold: enough for any workbook with room to spare, and no more, so
// that a crafted archive cannot take unbounded memory or time to refuse. The defaults are the
// program's; tests pass small ones.
#pragma once

#include <cstdint>

namespace depreciation {

inline constexpr std::uint64_t kMebibyte = std::uint64_t{1} << 20;

struct ZipLimits {
  // The entries of the archive, whose directory libzip holds in memory; a workbook has dozens.
  std::uint64_t entries = 10000;
  // What libzip reads to open the archive (its end records, its directory and each entry's
  // local header), counted as it reads them: libzip holds the directory entry by entry, so this
  // bounds the memory it takes before the entries can be counted. 10,000 entries with names
  // of 100 bytes take under 3 MiB.
  std::uint64_t directoryBytes = 4 * kMebibyte;
  // Expanded bytes against compressed ones: a sheet's repetitive XML stays well below this,
  // deflate's most (about 1,000 to 1) is far above. Counted past the first `ratioFreeBytes`.
  std::uint64_t expansionRatio = 200;
  std::uint64_t ratioFreeBytes = kMebibyte;
};

}  // namespace depreciation
