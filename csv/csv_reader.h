// SPDX-License-Identifier: GPL-3.0-or-later
// Reads CSV records one at a time (RFC 4180 quoting: fields quoted with '"' and a doubled '"' for
// a quote; the separator a comma unless told otherwise), with LF, CRLF or a lone CR for a line end
// (mixed too) and an optional UTF-8 byte-order mark. Each record comes with the lines it takes
// up; a malformed one comes with what is wrong, so that no record is lost without a word.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "io/byte_source.h"

namespace depreciation {

// The most bytes a record may take up (its line end aside); the first record counts from the
// beginning of the input, so that the headings must end within it.
inline constexpr std::size_t kMostRecordBytes = std::size_t{1} << 20;

// The reader's limits: the defaults are the program's; tests pass small ones.
struct CsvLimits {
  std::size_t recordBytes = kMostRecordBytes;
};

enum class CsvFault {
  None,
  Malformed,          // a quote out of place: the record ends at the end of its line
  UnterminatedQuote,  // a quoted field ran to the end of the input, taking every line in
  TooLong,            // more than the record limit: the input is read no further
};

struct CsvRecord {
  std::vector<std::string> fields;
  long line = 0;       // the line the record begins on, counted from 1
  long lineCount = 1;  // the lines it takes up, from `line` on
  CsvFault faultKind = CsvFault::None;
  std::string fault;  // what makes the record malformed; empty for a well-formed one

  long LastLine() const { return line + lineCount - 1; }
};

class CsvReader {
 public:
  // `separator` stands between fields: a comma, or a semicolon or tab as some locales write.
  explicit CsvReader(ByteSource& source, char separator = ',', const CsvLimits& limits = {});

  // The next record into `record`, false at the end of the input. Empty lines hold no record.
  // After a malformed record the next one begins on the line after it; after one too long,
  // there is none.
  bool Next(CsvRecord& record);

 private:
  static constexpr int kEnd = -1;
  int Get();
  void Unget() { --position_; }
  bool Fill();
  std::size_t Taken() const { return filled_ - (end_ - position_); }
  void SkipByteOrderMark();
  // After a CR: takes the LF of a CRLF, if one follows; true if it did.
  bool TakeLineFeed();
  // Counts one byte against the record's limit; false once past it.
  bool Count() { return ++recordBytes_ <= limits_.recordBytes; }
  // Skips to the end of the line after a fault; false if the record grows too long doing so.
  bool SkipRestOfLine();
  void ReadRecord(CsvRecord& record);
  void EndTooLong(CsvRecord& record, long openQuoteLine);

  ByteSource& source_;
  char separator_;
  CsvLimits limits_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  std::size_t filled_ = 0;  // bytes read from the source so far
  std::size_t recordBytes_ = 0;
  bool atEnd_ = false;
  bool started_ = false;
  bool stopped_ = false;
  bool firstRecord_ = true;
  long line_ = 1;
  long lastLine_ = 1;  // the line of the last byte taken
};

}  // namespace depreciation
