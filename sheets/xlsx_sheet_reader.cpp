// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/xlsx_sheet_reader.h"

#include "io/io_errors.h"
#include "sheets/workbook_limits.h"

namespace depreciation {

XlsxSheetReader::XlsxSheetReader(const ZipArchive& archive, unsigned parsers)
    : workbook_(ReadXlsxWorkbook(archive)) {
  try {
    source_ = archive.Open(workbook_.sheetPath, kMostSheetBytes);
  } catch (const InputError& error) {
    throw UsageError(error.what());
  }
  rows_ = std::make_unique<XlsxParallelRows>(
      *source_, workbook_, archive.Name() + ":" + workbook_.sheetName,
      "cannot read " + archive.Name() + ": " + workbook_.sheetPath, parsers);
}

}  // namespace depreciation
