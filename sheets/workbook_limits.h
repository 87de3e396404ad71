// SPDX-License-Identifier: GPL-3.0-or-later
// The stated limits of a workbook read: what a register's workbook needs with room to spare,
// and no more, so that a crafted archive cannot take unbounded memory or time to refuse.
#pragma once

#include <cstdint>
#include <string_view>

#include "xml/xml_limits.h"
#include "zip/zip_limits.h"

namespace depreciation {

// A worksheet's XML (xlsx) or the spreadsheet's content.xml (OpenDocument), expanded: a sheet of
// 1,048,576 rows of a few dozen cells each. It is read as a stream, never held.
inline constexpr std::uint64_t kMostSheetBytes = std::uint64_t{4} << 30;
// Any other part read (relationships, workbook, styles, shared strings), expanded.
inline constexpr std::uint64_t kMostPartBytes = 256 * kMebibyte;
// The shared-string table as held while the sheet is read: its texts and an index of them.
inline constexpr std::uint64_t kMostSharedStringBytes = 32 * kMebibyte;
// The cells of one row together, as text; the text beyond makes the row malformed.
inline constexpr std::uint64_t kMostRowTextMebibytes = 1;
inline constexpr std::uint64_t kMostRowTextBytes = kMostRowTextMebibytes * kMebibyte;
inline constexpr std::string_view kRowTextTooLong = "its cells hold more than 1 MiB of text";
// The largest sheet either format's programs make: 1,048,576 rows of 16,384 columns.
inline constexpr long kMostSheetRows = 1048576;
inline constexpr long kMostSheetColumns = 16384;

}  // namespace depreciation
