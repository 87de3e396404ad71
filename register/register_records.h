// SPDX-License-Identifier: GPL-3.0-or-later
// Where a register's assets come from: a CSV file in any locale's dialect, or the first
// worksheet of an xlsx or OpenDocument spreadsheet workbook, told apart by the file's content.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "io/byte_source.h"
#include "io/lookahead_source.h"
#include "register/register_columns.h"
#include "sheets/workbook_limits.h"

namespace depreciation {

struct RegisterReading {
  std::string fileName;           // as messages name the register
  std::optional<char> separator;  // CSV's field separator; found from the heading line if none
  RegisterDialect dialect;
  int seekableDescriptor = -1;  // the file, when it is one a workbook can be read from
  unsigned parsers = 1;         // threads that read an xlsx sheet's XML
  ExtraColumns columns;         // the columns the run asks for beside those of every run
  // The most of a workbook on standard input copied to TMPDIR: the sheet and the four other parts
  // read (workbook, relationships, styles, shared strings) at their limits, stored as they are.
  std::uint64_t mostSpooledBytes = kMostSheetBytes + 4 * kMostPartBytes;
};

class RegisterRecords {
 public:
  virtual ~RegisterRecords() = default;
  // The next asset's record, false after the last; InputError when a read fails.
  virtual bool Next(AssetRecord& asset) = 0;
  // As messages place a record before its line: "assets.csv", "assets.xlsx:Sheet1".
  virtual const std::string& Place() const = 0;
  // The register's columns, as its headings found them.
  virtual const RegisterColumns& Columns() const = 0;
};

// The workbook's file to read: the register's own descriptor where it can seek, or else the input
// copied to a nameless file in TMPDIR, no further than `reading.mostSpooledBytes`. InputError
// when it cannot be read, ResourceError when no copy can be kept.
std::FILE* OpenWorkbookFile(LookaheadSource& input, const RegisterReading& reading);

// The field separator of a CSV register: the one asked for, or the one between its headings.
char SeparatorOf(LookaheadSource& input, const RegisterReading& reading);

// Reads the headings of the register in `input`. UsageError when it cannot be read, is empty,
// is a workbook this program does not read, or its headings do not do.
std::unique_ptr<RegisterRecords> OpenRegisterRecords(ByteSource& input,
                                                     const RegisterReading& reading);

}  // namespace depreciation
