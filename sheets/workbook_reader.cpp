// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/workbook_reader.h"

#include <new>

#include "io/io_errors.h"
#include "sheets/ods_sheet_reader.h"
#include "sheets/xlsx_sheet_reader.h"

namespace depreciation {

WorkbookReader::WorkbookReader(std::unique_ptr<ZipArchive> archive, unsigned parsers,
                               const WorkbookLimits& limits)
    : archive_(std::move(archive)) {
  if (IsXlsxPackage(*archive_)) {
    auto xlsx = std::make_unique<XlsxSheetReader>(*archive_, parsers, limits);
    sheetPart_ = xlsx->SheetPart();
    sheet_ = std::move(xlsx);
  } else if (IsOpenDocumentSpreadsheet(*archive_)) {
    sheet_ = std::make_unique<OdsSheetReader>(*archive_, parsers, limits);
    sheetPart_ = "content.xml";
  }
  if (sheet_ == nullptr) {
    throw InputError("cannot read " + archive_->Name() +
                     ": a zip archive that holds no xlsx or OpenDocument spreadsheet workbook");
  }
}

std::unique_ptr<WorkbookReader> WorkbookReader::OpenFile(const std::string& path, std::string name,
                                                         unsigned parsers,
                                                         const WorkbookLimits& limits) {
  return std::unique_ptr<WorkbookReader>(
      new WorkbookReader(ZipArchive::OpenFile(path, std::move(name), limits.zip), parsers, limits));
}

std::unique_ptr<WorkbookReader> WorkbookReader::OpenStream(std::FILE* file, std::string name,
                                                           unsigned parsers,
                                                           const WorkbookLimits& limits) {
  return std::unique_ptr<WorkbookReader>(new WorkbookReader(
      ZipArchive::OpenStream(file, std::move(name), limits.zip), parsers, limits));
}

std::unique_ptr<WorkbookReader> WorkbookReader::OpenBytes(std::string_view bytes, std::string name,
                                                          unsigned parsers,
                                                          const WorkbookLimits& limits) {
  return std::unique_ptr<WorkbookReader>(new WorkbookReader(
      ZipArchive::OpenBytes(bytes, std::move(name), limits.zip), parsers, limits));
}

bool WorkbookReader::Next(SheetRecord& record) {
  bool more = false;
  try {
    more = sheet_->Next(record);
  } catch (const std::bad_alloc&) {
    throw ResourceError("cannot read " + archive_->Name() + ": " + sheetPart_ + ": out of memory");
  }
  if (!more) return false;
  if (!headingsRead_) {
    headingsRead_ = true;
    width_ = record.cells.size();
    sheet_->KeepColumns(width_);
  } else {
    // A cell without a heading is in a column the register ignores.
    record.cells.resize(width_);
  }
  return true;
}

}  // namespace depreciation
