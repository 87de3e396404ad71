// SPDX-License-Identifier: GPL-3.0-or-later
// Reads CSV records one at a time (RFC 4180: comma separated, fields quoted with '"' and a
// doubled '"' for a quote), with LF or CRLF line ends and an optional UTF-8 byte-order mark.
// Each record comes with the line it begins on; a malformed record comes with what is wrong.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "byte_source.h"

namespace depreciation {

struct CsvRecord {
  std::vector<std::string> fields;
  long line = 0;      // the line the record begins on, counted from 1
  std::string fault;  // what makes the record malformed; empty for a well-formed one
};

class CsvReader {
 public:
  // `separator` stands between fields: a comma, or a semicolon or tab as some locales write.
  explicit CsvReader(ByteSource& source, char separator = ',');

  // The next record into `record`, false at the end of the input. Empty lines hold no record.
  // After a fault the record ends at the end of its line, and the next record begins after it.
  bool Next(CsvRecord& record);

 private:
  static constexpr int kEnd = -1;
  int Get();
  void Unget() { --position_; }
  void SkipRestOfLine();
  bool Fill();

  ByteSource& source_;
  char separator_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool started_ = false;
  long line_ = 1;
};

}  // namespace depreciation
