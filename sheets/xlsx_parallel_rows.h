// SPDX-License-Identifier: GPL-3.0-or-later
// An xlsx worksheet's rows read from its XML cut into chunks of whole rows (see
// xlsx_sheet_chunks.h), each chunk parsed as a document of its own: by one parser on the
// reading thread, or by several on threads of their own while one more cuts the XML as it is
// expanded. Either way the same rows come, in the sheet's order, a failure in its place after
// the rows before it. The chunks cut and not yet handed out are bounded by their bytes.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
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
                   std::string where, unsigned parsers,
                   std::size_t chunkBytes = SheetChunker::kChunkBytes,
                   std::size_t mostRowXmlBytes = SheetChunker::kMostRowXmlBytes);
  ~XlsxParallelRows();
  XlsxParallelRows(const XlsxParallelRows&) = delete;
  XlsxParallelRows& operator=(const XlsxParallelRows&) = delete;

  // The next row that is not empty, false after the last. InputError when the sheet's beginning
  // is refused; SheetFault, naming the row, for a failure past it.
  bool Next(SheetRecord& record);
  // The most bytes of XML cut and not yet handed out at once, besides one chunk.
  std::size_t MostBytesAhead() const { return mostBytesAhead_; }

 private:
  struct Parsed {
    std::deque<SheetRecord> records;
    std::exception_ptr failure;
    std::optional<std::size_t> width;  // the headings' width, once their row is read
    std::size_t xmlBytes = 0;
  };
  void Cut();
  void Parse();
  // Runs a thread's `body`, keeping a failure of its own (memory running out outside a chunk's
  // parse) for the reading thread, which ends with it.
  void Guarded(void (XlsxParallelRows::*body)()) noexcept;
  // Stops the threads and joins those that started.
  void Stop() noexcept;
  Parsed ParseChunk(const SheetChunk& chunk, std::optional<std::size_t> width) const;
  bool NextParsed(Parsed& parsed);

  const XlsxWorkbook& workbook_;
  std::string place_;
  std::string where_;
  const unsigned parsers_;
  const std::size_t mostBytesAhead_;
  SheetChunker chunker_;  // on the cutting thread when there is one

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::pair<std::size_t, SheetChunk>> chunks_;  // cut, not yet parsed
  std::map<std::size_t, Parsed> parsed_;
  std::size_t cut_ = 0;       // chunks cut so far
  std::size_t consumed_ = 0;  // chunks handed out so far
  std::size_t bytesAhead_ = 0;
  // Until the headings are read, the reading thread parses each chunk: the parsers need their
  // width, to keep no cell past it.
  std::optional<std::size_t> width_;
  bool cuttingEnded_ = false;
  bool stopping_ = false;
  bool ended_ = false;
  std::deque<SheetRecord> current_;
  std::exception_ptr failure_;        // after the current rows
  std::exception_ptr threadFailure_;  // ends the reading at once
  std::vector<std::thread> threads_;  // last: they start once the rest is made
};

}  // namespace depreciation
