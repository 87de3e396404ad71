// SPDX-License-Identifier: GPL-3.0-or-later
// A sheet's rows read from its XML cut into chunks of whole rows (see sheet_chunks.h), each chunk
// parsed as a document of its own: by one parser on the reading thread, or by several on threads
// of their own while one more cuts the XML as it is expanded. Either way the same rows come, in
// the sheet's order, a failure in its place after the rows before it. The chunks cut and not yet
// handed out are bounded by their bytes, and so are the rows parsed from each.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sheets/chunk_rows.h"
#include "sheets/sheet_chunks.h"
#include "sheets/sheet_record.h"

namespace depreciation {

class ParallelSheetRows {
 public:
  // A chunk's rows, into `ready`: from the row after `rowBefore`, the headings' width once known.
  using MakeRows = std::function<std::unique_ptr<ChunkRows>(RowQueue& ready, long rowBefore,
                                                            std::optional<std::size_t> width)>;
  // The rows a chunk's parse may hold at once; a chunk whose rows pass it (repeated cells and
  // spaces written once, held many times) is parsed again on the reading thread, a few rows at
  // a time.
  static constexpr std::size_t kMostChunkRowBytes = std::size_t{4} << 20;

  // `chunker` must outlive the reader; `place` names the sheet in messages ("book.xlsx:Sheet1"),
  // `where` its XML ("cannot read book.xlsx: xl/..."). `chunkBytes` is the chunker's.
  ParallelSheetRows(SheetChunker& chunker, MakeRows makeRows, std::string place, std::string where,
                    unsigned parsers, std::size_t chunkBytes = SheetChunker::kChunkBytes);
  ~ParallelSheetRows();
  ParallelSheetRows(const ParallelSheetRows&) = delete;
  ParallelSheetRows& operator=(const ParallelSheetRows&) = delete;

  // The next row that is not empty, false after the last. InputError when the sheet's beginning
  // is refused; SheetFault, naming the row, for a failure past it.
  bool Next(SheetRecord& record);
  // The most bytes of XML cut and not yet handed out at once, besides one chunk.
  std::size_t MostBytesAhead() const { return mostBytesAhead_; }

 private:
  struct Parsed {
    RowQueue rows;
    std::exception_ptr failure;
    std::optional<std::size_t> width;  // the headings' width, once their row is read
    std::size_t xmlBytes = 0;
    // The rows passed kMostChunkRowBytes: none are kept, and the chunk is parsed again.
    std::optional<SheetChunk> tooRich;
  };
  struct Streaming;
  void Cut();
  void Parse();
  // Runs a thread's `body`, keeping a failure of its own (memory running out outside a chunk's
  // parse) for the reading thread, which ends with it.
  void Guarded(void (ParallelSheetRows::*body)()) noexcept;
  // Stops the threads and joins those that started.
  void Stop() noexcept;
  Parsed ParseChunk(SheetChunk& chunk, std::optional<std::size_t> width) const;
  std::exception_ptr CurrentAsFault(const ChunkRows& rows) const;
  bool NextParsed(Parsed& parsed);
  void NoteWidth(const std::optional<std::size_t>& width);
  // The next rows of the chunk read a few at a time; false once it has ended, with `failure`.
  bool StreamStep(Streaming& streaming, std::exception_ptr& failure);
  void StreamOn();

  MakeRows makeRows_;
  std::string place_;
  std::string where_;
  const unsigned parsers_;
  const std::size_t mostBytesAhead_;
  SheetChunker& chunker_;  // on the cutting thread when there is one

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
  RowQueue current_;
  std::unique_ptr<Streaming> streaming_;  // a chunk too rich, parsed a few rows at a time
  std::exception_ptr failure_;            // after the current rows
  std::exception_ptr threadFailure_;      // ends the reading at once
  std::vector<std::thread> threads_;      // last: they start once the rest is made
};

}  // namespace depreciation
