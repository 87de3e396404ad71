// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/xlsx_sheet_reader.h"

#include "io/io_errors.h"

namespace depreciation {

XlsxSheetReader::XlsxSheetReader(const ZipArchive& archive, unsigned parsers,
                                 const WorkbookLimits& limits)
    : workbook_(ReadXlsxWorkbook(archive, limits)) {
  source_ = archive.Open(workbook_.sheetPath, limits.sheetBytes);
  const std::string place = archive.Name() + ":" + workbook_.sheetName;
  const std::string where = "cannot read " + archive.Name() + ": " + workbook_.sheetPath;
  if (parsers > 1) {
    parallel_ = std::make_unique<XlsxParallelRows>(*source_, workbook_, place, where, parsers);
    return;
  }
  rows_ = std::make_unique<XlsxRows>(workbook_, place, ready_, XlsxRows::Start{});
  stream_ =
      std::make_unique<XmlStream>(*source_, where, *rows_, XmlNames::AsWritten, 1, limits.xml);
  rows_->PauseAfterEachRow(*stream_);
}

bool XlsxSheetReader::Next(SheetRecord& record) {
  if (parallel_) {
    if (parallel_->Next(record)) return true;
    // The rows have ended, and with them the cutting thread's reading of the sheet.
    source_->ReadToEnd();
    return false;
  }
  while (ready_.empty()) {
    if (!stream_->Parse()) break;
  }
  if (ready_.empty()) {
    source_->ReadToEnd();
    return false;
  }
  std::swap(record, ready_.front());
  ready_.pop_front();
  return true;
}

}  // namespace depreciation
