// SPDX-License-Identifier: GPL-3.0-or-later
// An OpenDocument spreadsheet's first table, read as a stream from its content.xml a row at a
// time (see ods_rows.h for what each cell becomes), by one parser or by several at once, alike.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "sheets/ods_rows_layout.h"
#include "sheets/parallel_sheet_rows.h"
#include "sheets/sheet_chunks.h"
#include "sheets/sheet_reader.h"
#include "sheets/workbook_limits.h"
#include "zip/zip_archive.h"

namespace depreciation {

// True when the archive's mimetype entry names an OpenDocument spreadsheet.
bool IsOpenDocumentSpreadsheet(const ZipArchive& archive);

class OdsSheetReader final : public SheetReader {
 public:
  static constexpr const char* kContentEntry = "content.xml";
  // `archive` must outlive the reader; more than one of `parsers` reads the rows in chunks on
  // threads of their own. InputError when it has no content to read, or what comes before the
  // rows is refused. The content's CRC-32 is checked at its end (WorkbookReader checks it whole
  // beside the parsing, before any row is handed on).
  explicit OdsSheetReader(const ZipArchive& archive, unsigned parsers = 1,
                          const WorkbookLimits& limits = {});
  bool Next(SheetRecord& record) override;
  const std::string& SheetName() const override { return sheetName_; }
  // The rows find the headings' width from the same row as the workbook's reader.
  void KeepColumns(std::size_t /*width*/) override {}

 private:
  std::string where_;
  std::string sheetName_;
  OdsRowsLayout layout_;
  std::unique_ptr<ZipEntry> source_;
  std::unique_ptr<SheetChunker> chunker_;
  std::unique_ptr<ParallelSheetRows> rows_;
};

}  // namespace depreciation
