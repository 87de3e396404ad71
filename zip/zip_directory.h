// SPDX-License-Identifier: GPL-3.0-or-later
// How many entries a zip archive's directory says it holds, read from its end record before
// libzip reads the directory, which it holds in memory entry by entry.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

namespace depreciation {

// The entry count of the archive whose last bytes are `tail` (the archive's last 64 KiB and
// 22 bytes, or all of a shorter one), or for a zip64 archive the offset of its zip64 end record,
// from which ZipEntryCount64 reads the count. None when `tail` holds no end record.
struct ZipEnd {
  std::uint64_t entries = 0;
  std::optional<std::uint64_t> zip64EndOffset;
};
std::optional<ZipEnd> ReadZipEnd(std::string_view tail);
// The entry count of a zip64 end record, which `record` begins with; none for anything else.
std::optional<std::uint64_t> ZipEntryCount64(std::string_view record);

// The entry count that `file`'s directory gives (its position is left where it was), or that
// of the archive in `bytes`; none when it cannot be read (libzip then says what is wrong).
std::optional<std::uint64_t> ZipEntryCount(std::FILE* file);
std::optional<std::uint64_t> ZipEntryCount(std::string_view bytes);

}  // namespace depreciation
