// SPDX-License-Identifier: GPL-3.0-or-later
// A register's rows from an xlsx or OpenDocument spreadsheet workbook, told apart by what the
// zip archive holds: the first worksheet, its first row that is not empty as the headings, and
// each row after them as wide as the headings.
#pragma once

#include <cstddef>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "sheets/sheet_check.h"
#include "sheets/sheet_reader.h"
#include "sheets/workbook_limits.h"
#include "zip/zip_archive.h"

namespace depreciation {

class WorkbookReader {
 public:
  // The workbook at `path` or in `bytes` (which must outlive the reader); `name` names it in
  // messages; more than one of `parsers` reads an xlsx sheet's rows on threads of their own;
  // `limits` are what it may hold (see workbook_limits.h). InputError when it is no workbook
  // this program reads, or its parts do not do; ResourceError past a limit of the archive.
  static std::unique_ptr<WorkbookReader> OpenFile(const std::string& path, std::string name,
                                                  unsigned parsers = 1,
                                                  const WorkbookLimits& limits = {});
  static std::unique_ptr<WorkbookReader> OpenBytes(std::string_view bytes, std::string name,
                                                   unsigned parsers = 1,
                                                   const WorkbookLimits& limits = {});
  // The workbook in the open file `file`, from its start; the reader closes it.
  static std::unique_ptr<WorkbookReader> OpenStream(std::FILE* file, std::string name,
                                                    unsigned parsers = 1,
                                                    const WorkbookLimits& limits = {});

  // The headings first, then each row that is not empty, cut or filled with empty texts to the
  // headings' width; false after the last. InputError naming the place when the sheet is
  // malformed or passes a limit. The sheet's entry is read through once beside the parsing of
  // its rows, and no row is handed on before all of it has passed: one that does not match its
  // CRC-32, cannot be expanded or expands past its limits is an InputError naming the part from
  // the first Next (the headings'), with no row handed on. Memory running out while the sheet is
  // read is a ResourceError naming the file and the part.
  bool Next(SheetRecord& record);
  const std::string& SheetName() const { return sheet_->SheetName(); }

 private:
  WorkbookReader(std::unique_ptr<ZipArchive> archive, unsigned parsers,
                 const WorkbookLimits& limits);

  bool ReadSheet(SheetRecord& record);
  void HoldRowsUntilChecked();

  std::unique_ptr<ZipArchive> archive_;
  std::unique_ptr<SheetReader> sheet_;
  std::string sheetPart_;              // the sheet's entry in the archive, for messages
  std::unique_ptr<SheetCheck> check_;  // until it has passed
  std::size_t mostHeldBytes_;
  std::deque<SheetRecord> held_;
  bool sheetEnded_ = false;    // with the rows held
  std::exception_ptr failed_;  // the sheet's, after the rows held
  std::size_t width_ = 0;
  bool headingsRead_ = false;
};

}  // namespace depreciation
