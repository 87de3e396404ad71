// SPDX-License-Identifier: GPL-3.0-or-later
// The stated limits of a workbook read: what a register's workbook needs with room to spare,
// and no more, so that a crafted archive cannot take unbounded memory or time to refuse. The
// workbook's limits are passed down from the workbook reader (the defaults are the program's;
// tests pass small ones); a sheet's rows and columns are the limits of every sheet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xml/xml_limits.h"
#include "zip/zip_limits.h"

namespace depreciation {

// A worksheet's XML (xlsx) or the spreadsheet's content.xml (OpenDocument), expanded: a sheet of
// 1,048,576 rows of a few dozen cells each. It is read as a stream, never held.
inline constexpr std::uint64_t kMostSheetBytes = std::uint64_t{4} << 30;
// The most any other part may be, expanded: the shared strings' (the workbook's own parts are
// allowed far less, see WorkbookLimits).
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

struct WorkbookLimits {
  // The sheet read, expanded (see kMostSheetBytes).
  std::uint64_t sheetBytes = kMostSheetBytes;
  // The workbook's own parts, expanded: the relationships and the workbook part, kilobytes in
  // any workbook (a sheet is one element of 50 bytes or so in each); and the styles, which a
  // workbook whose styles have multiplied over the years may take megabytes for.
  std::uint64_t partBytes = 16 * kMebibyte;
  std::uint64_t stylesBytes = 64 * kMebibyte;
  // The shared-string part, expanded: read twice as a stream (the room its strings take is
  // found first), its rich-text markup is not held.
  std::uint64_t sharedStringPartBytes = kMostPartBytes;
  // The shared-string table as held (see kMostSharedStringBytes).
  std::uint64_t sharedStringBytes = kMostSharedStringBytes;
  // What the parts above may hold, each held until the sheet is found: a workbook's sheets (as
  // many as LibreOffice allows), the relationships of one part, the cell formats of the styles
  // (Excel makes at most 64,000) and their custom number formats.
  std::uint64_t sheets = 10000;
  std::uint64_t relationships = 10000;
  std::uint64_t cellFormats = 65536;
  std::uint64_t numberFormats = 65536;
  // The sheet's XML is parsed in chunks of whole rows of about this many bytes (see
  // sheet_chunks.h); smaller ones only for tests that cut a small sheet often.
  std::size_t sheetChunkBytes = std::size_t{128} * 1024;
  // The rows read ahead while the sheet is checked whole beside their parsing (none is handed on
  // before it has passed): their bytes, at most.
  std::size_t heldRowBytes = std::size_t{16} << 20;
  ZipLimits zip;
  XmlLimits xml;
};

}  // namespace depreciation
