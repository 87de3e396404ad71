// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/xlsx_sheet_reader.h"

#include "io/io_errors.h"
#include "sheets/xlsx_rows.h"

namespace depreciation {

// Sets up the path a row takes from the archive to the caller. The chunker cuts the worksheet's
// entry into chunks, and ParallelSheetRows has each one parsed by an XlsxRows that makeRows builds
// for it. Next hands on the records and, once they end, reads what is left of the entry.
XlsxSheetReader::XlsxSheetReader(const ZipArchive& archive, unsigned parsers,
                                 const WorkbookLimits& limits)
    : workbook_(ReadXlsxWorkbook(archive, limits)) {
  source_ = archive.Open(workbook_.sheetPath, limits.sheetBytes);
  std::string place = archive.Name() + ":" + workbook_.sheetName;
  std::string where = "cannot read " + archive.Name() + ": " + workbook_.sheetPath;
  chunker_ = std::make_unique<SheetChunker>(*source_, where, layout_, limits.sheetChunkBytes);
  // `this` is captured for workbook_, so the reader must not move while rows_ can call this;
  // `place` is copied, as the original is moved from below.
  auto makeRows = [this, place](RowQueue& ready, long rowBefore,
                                std::optional<std::size_t> width) -> std::unique_ptr<ChunkRows> {
    return std::make_unique<XlsxRows>(workbook_, place, ready,
                                      XlsxRows::Start{true, rowBefore, width});
  };
  rows_ = std::make_unique<ParallelSheetRows>(*chunker_, makeRows, std::move(place),
                                              std::move(where), parsers, limits.sheetChunkBytes);
}

bool XlsxSheetReader::Next(SheetRecord& record) {
  if (rows_->Next(record)) return true;
  // The rows have ended, and with them the cutting thread's reading of the sheet.
  source_->ReadToEnd();
  return false;
}

}  // namespace depreciation
