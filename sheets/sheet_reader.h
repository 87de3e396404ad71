// SPDX-License-Identifier: GPL-3.0-or-later
// A workbook's first worksheet read a row at a time, whatever the workbook's format.
#pragma once

#include <string>

#include "sheets/sheet_record.h"

namespace depreciation {

class SheetReader {
 public:
  virtual ~SheetReader() = default;
  // The next row that is not empty into `record`, false after the last. InputError naming the
  // file and the place when the sheet is malformed or passes a limit.
  virtual bool Next(SheetRecord& record) = 0;
  virtual const std::string& SheetName() const = 0;
};

}  // namespace depreciation
