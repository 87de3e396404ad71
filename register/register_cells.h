// SPDX-License-Identifier: GPL-3.0-or-later
// A register's own cells as they are read, record by record, for a front end that shows the file
// as it is beside what is worked out from it: the headings, then each record's texts.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io/byte_source.h"
#include "register/register_records.h"

namespace depreciation {

struct RegisterCellRecord {
  long line = 0;  // the line (or the sheet's row) it begins on
  std::vector<std::string> cells;
};

class RegisterCells {
 public:
  virtual ~RegisterCells() = default;
  virtual const std::vector<std::string>& Headings() const = 0;
  // The next record, false after the last; InputError when a read fails. The records are those
  // the register run works out, one for one and in the same order.
  virtual bool Next(RegisterCellRecord& record) = 0;
  // As messages place a record: "assets.csv", "assets.xlsx:Sheet1".
  virtual const std::string& Place() const = 0;
  // The CSV field separator; none for a workbook.
  virtual std::optional<char> Separator() const = 0;
};

// Reads the heading record of the register in `input` as OpenRegisterRecords does; UsageError
// when it cannot be read or is empty.
std::unique_ptr<RegisterCells> OpenRegisterCells(ByteSource& input, const RegisterReading& reading);

}  // namespace depreciation
