// SPDX-License-Identifier: GPL-3.0-or-later
// An xlsx workbook's first worksheet, read as a stream from the archive a row at a time (see
// xlsx_rows.h for what each cell becomes), by one parser or by several at once, alike.
#pragma once

#include <memory>

#include "sheets/parallel_sheet_rows.h"
#include "sheets/sheet_chunks.h"
#include "sheets/sheet_reader.h"
#include "sheets/workbook_limits.h"
#include "sheets/xlsx_rows_layout.h"
#include "sheets/xlsx_workbook.h"
#include "zip/zip_archive.h"

namespace depreciation {

class XlsxSheetReader final : public SheetReader {
 public:
  // `archive` must outlive the reader; more than one of `parsers` reads the sheet's rows in
  // chunks on threads of their own. InputError when the workbook's parts do not do. The sheet's
  // CRC-32 is checked at its end (WorkbookReader checks it whole beside the parsing, before any
  // row is handed on).
  XlsxSheetReader(const ZipArchive& archive, unsigned parsers, const WorkbookLimits& limits = {});
  bool Next(SheetRecord& record) override;
  const std::string& SheetName() const override { return workbook_.sheetName; }
  const std::string& SheetPart() const { return workbook_.sheetPath; }
  // The rows find the headings' width from the same row as the workbook's reader.
  void KeepColumns(std::size_t /*width*/) override {}

 private:
  XlsxWorkbook workbook_;
  std::unique_ptr<ZipEntry> source_;
  XlsxRowsLayout layout_;
  std::unique_ptr<SheetChunker> chunker_;
  std::unique_ptr<ParallelSheetRows> rows_;
};

}  // namespace depreciation
