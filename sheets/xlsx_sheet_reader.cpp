// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/xlsx_sheet_reader.h"

#include "io/io_errors.h"

namespace depreciation {

XlsxSheetReader::XlsxSheetReader(const ZipArchive& archive, unsigned parsers,
                                 const WorkbookLimits& limits)
    : workbook_(ReadXlsxWorkbook(archive, limits)) {
  // A row handed on cannot be called back: the sheet is trusted only once all of it is checked.
  archive.Check(workbook_.sheetPath, limits.sheetBytes);
  source_ = archive.Open(workbook_.sheetPath, limits.sheetBytes);
  rows_ = std::make_unique<XlsxParallelRows>(
      *source_, workbook_, archive.Name() + ":" + workbook_.sheetName,
      "cannot read " + archive.Name() + ": " + workbook_.sheetPath, parsers);
}

bool XlsxSheetReader::Next(SheetRecord& record) {
  if (rows_->Next(record)) return true;
  // The rows have ended, and with them the cutting thread's reading of the sheet.
  source_->ReadToEnd();
  return false;
}

}  // namespace depreciation
