// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/workbook_reader.h"

#include <new>
#include <numeric>
#include <utility>

#include "io/io_errors.h"
#include "sheets/ods_sheet_reader.h"
#include "sheets/xlsx_sheet_reader.h"

namespace depreciation {

// Opens a workbook from a zip archive and hands on its sheet's rows one at a time, none before the
// sheet's whole entry has been checked. The constructor picks the reader by what the archive holds
// and starts the check. The first Next reads rows into held_ while the check runs, then waits for
// its result. Later calls empty held_ first, then raise a failure met while reading ahead, and
// otherwise read straight from the sheet.
WorkbookReader::WorkbookReader(std::unique_ptr<ZipArchive> archive, unsigned parsers,
                               const WorkbookLimits& limits)
    : archive_(std::move(archive)), mostHeldBytes_(limits.heldRowBytes) {
  if (IsXlsxPackage(*archive_)) {
    auto xlsx = std::make_unique<XlsxSheetReader>(*archive_, parsers, limits);
    sheetPart_ = xlsx->SheetPart();
    sheet_ = std::move(xlsx);
  } else if (IsOpenDocumentSpreadsheet(*archive_)) {
    sheet_ = std::make_unique<OdsSheetReader>(*archive_, parsers, limits);
    sheetPart_ = OdsSheetReader::kContentEntry;
  }
  if (sheet_ == nullptr) {
    throw InputError("cannot read " + archive_->Name() +
                     ": a zip archive that holds no xlsx or OpenDocument spreadsheet workbook");
  }
  // A row handed on cannot be called back: the sheet is trusted only once all of it is checked.
  check_ = std::make_unique<SheetCheck>(*archive_, sheetPart_, limits.sheetBytes);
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

bool WorkbookReader::ReadSheet(SheetRecord& record) {
  try {
    return sheet_->Next(record);
  } catch (const std::bad_alloc&) {
    throw ResourceError("cannot read " + archive_->Name() + ": " + sheetPart_ + ": out of memory");
  }
}

void WorkbookReader::HoldRowsUntilChecked() {
  try {
    std::size_t heldBytes = 0;
    // The limit is tested before each row, so the last one held may pass it. Once it is reached,
    // reading ahead stops and the rest of the check is waited for.
    while (!check_->Done() && !sheetEnded_ && heldBytes < mostHeldBytes_) {
      SheetRecord record;
      if (!ReadSheet(record)) {
        sheetEnded_ = true;
        break;
      }
      // Counts the room taken, not the text's length: capacities, and of each cell only its own
      // bytes, as a shared text takes no more room for being held.
      heldBytes += std::accumulate(
          record.cells.begin(), record.cells.end(),
          sizeof(SheetRecord) + record.cells.capacity() * sizeof(SheetCell) +
              record.fault.capacity(),
          [](std::size_t sum, const SheetCell& cell) { return sum + cell.text.OwnBytes(); });
      held_.push_back(std::move(record));
    }
  } catch (...) {
    // The sheet's own failure comes in its place, after the rows before it; a damaged entry's
    // comes first.
    failed_ = std::current_exception();
    sheetEnded_ = true;
  }
  // Leaves check_ empty, by which Next knows that the holding is over.
  const std::unique_ptr<SheetCheck> check = std::move(check_);
  check->Wait();
}

bool WorkbookReader::Next(SheetRecord& record) {
  if (check_) HoldRowsUntilChecked();
  if (!held_.empty()) {
    record = std::move(held_.front());
    held_.pop_front();
  } else if (failed_) {
    // The failure is raised once: sheetEnded_ was set along with it, so the call after this one
    // returns false.
    std::rethrow_exception(std::exchange(failed_, nullptr));
  } else if (sheetEnded_ || !ReadSheet(record)) {
    sheetEnded_ = true;
    return false;
  }
  if (!headingsRead_) {
    headingsRead_ = true;
    // The first row handed on sets the width. With 5 headings, a row of 8 cells is cut to 5 and
    // one of 3 gains two empty texts. Rows held before KeepColumns was called may be wider, and
    // are cut here too.
    width_ = record.cells.size();
    sheet_->KeepColumns(width_);
  } else {
    // A cell without a heading is in a column the register ignores.
    record.cells.resize(width_);
  }
  return true;
}

}  // namespace depreciation
