// SPDX-License-Identifier: GPL-3.0-or-later
// An xlsx worksheet's rows read by several parsers at once: one thread cuts the sheet's XML into
// chunks of whole rows as it is expanded, parser threads read the chunks, and the rows are
// handed out in the sheet's order, a failure in its place. A few chunks are held at a time.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "io/byte_source.h"
#include "sheets/sheet_record.h"
#include "sheets/xlsx_sheet_chunks.h"
#include "sheets/xlsx_workbook.h"

namespace depreciation {

class XlsxParallelRows {
 public:
  // `source` (the sheet's XML) and `workbook` must outlive the reader; `place` names the sheet
  // in messages ("book.xlsx:Sheet1"), `where` its XML ("cannot read book.xlsx: xl/...").
  XlsxParallelRows(ByteSource& source, const XlsxWorkbook& workbook, std::string place,
                   std::string where, unsigned parsers);
  ~XlsxParallelRows();
  XlsxParallelRows(const XlsxParallelRows&) = delete;
  XlsxParallelRows& operator=(const XlsxParallelRows&) = delete;

  // The next row that is not empty, false after the last; InputError as the sheet's reader.
  bool Next(SheetRecord& record);

 private:
  struct Parsed {
    std::deque<SheetRecord> records;
    std::exception_ptr failure;
  };
  void Cut();
  void Parse();
  void ParseChunk(const SheetChunk& chunk, std::deque<SheetRecord>& records) const;

  ByteSource& source_;
  const XlsxWorkbook& workbook_;
  std::string place_;
  std::string where_;
  const std::size_t chunksAhead_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::pair<std::size_t, SheetChunk>> chunks_;  // cut, not yet parsed
  std::map<std::size_t, Parsed> parsed_;
  std::size_t cut_ = 0;       // chunks cut so far
  std::size_t consumed_ = 0;  // chunks handed out so far
  bool cuttingEnded_ = false;
  bool stopping_ = false;
  std::deque<SheetRecord> current_;
  std::exception_ptr failure_;        // after the current rows
  std::vector<std::thread> threads_;  // last: they start once the rest is made
};

}  // namespace depreciation
