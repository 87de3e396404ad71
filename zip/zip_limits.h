// SPDX-License-Identifier: GPL-3.0-or-later
// What a zip archive read may hold: enough for any workbook with room to spare, and no more, so
// that a crafted archive cannot take unbounded memory or time to refuse.
#pragma once

#include <cstdint>

namespace depreciation {

inline constexpr std::uint64_t kMebibyte = std::uint64_t{1} << 20;

// The entries of the archive, whose directory libzip holds in memory; a workbook has dozens.
inline constexpr std::uint64_t kMostZipEntries = 10000;
// Expanded bytes against compressed ones: a sheet's repetitive XML stays well below this,
// deflate's most (about 1,000 to 1) is far above. Counted past a first kMebibyte.
inline constexpr std::uint64_t kMostExpansionRatio = 200;

}  // namespace depreciation
