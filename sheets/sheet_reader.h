// SPDX-License-Identifier: GPL-3.0-or-later
// A workbook's first worksheet read a row at a time, whatever the workbook's format.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "io/io_errors.h"
#include "sheets/sheet_record.h"

namespace depreciation {

// A sheet that cannot be read on from a row: its XML is malformed there, passes a limit or
// cannot be expanded. The rows before it were read; none after it is.
class SheetFault : public InputError {
 public:
  // `place` as "book.xlsx:Sheet1"; `why` as "not well-formed XML: mismatched tag".
  SheetFault(const std::string& place, long row, const std::string& why)
      : InputError("cannot read " + place + ":" + std::to_string(row) + ": " + why),
        row_(row),
        why_(why) {}
  long Row() const { return row_; }
  const std::string& Why() const { return why_; }

 private:
  long row_;
  std::string why_;
};

// What a message that begins with `where` (and perhaps the XML's line after it) says is wrong:
// "not well-formed XML: mismatched tag" of "cannot read book.xlsx: xl/sheet1.xml:7: not ...".
inline std::string FaultWhy(std::string_view message, std::string_view where) {
  if (!message.starts_with(where)) return std::string(message);
  message.remove_prefix(where.size());
  if (message.starts_with(':')) {
    std::size_t digits = 1;
    while (digits < message.size() && message[digits] >= '0' && message[digits] <= '9') ++digits;
    if (digits > 1) message.remove_prefix(digits);
  }
  if (message.starts_with(": ")) message.remove_prefix(2);
  return std::string(message);
}

class SheetReader {
 public:
  virtual ~SheetReader() = default;
  // The next row that is not empty into `record`, false after the last. InputError naming the
  // file and the place when the sheet is malformed or passes a limit (SheetFault past the
  // headings' row).
  virtual bool Next(SheetRecord& record) = 0;
  virtual const std::string& SheetName() const = 0;
  // Once the headings are read: the columns that matter. The cells past them are neither kept
  // nor expanded, though a row holding one is still no empty row, and its text still counts
  // against the row's limit.
  virtual void KeepColumns(std::size_t width) = 0;
};

}  // namespace depreciation
