// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/xlsx_parallel_rows.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "io/byte_source.h"
#include "io/io_errors.h"
#include "sheets/sheet_reader.h"
#include "sheets/xlsx_rows.h"
#include "xml/xml_stream.h"

namespace depreciation {
namespace {

// Thrown by a chunk's source past its XML when the sheet's XML was cut short there.
struct ChunkCutShort {};

// A chunk as a document of its own: its rows inside the element that holds them.
class ChunkSource final : public ByteSource {
 public:
  // The views in pieces_ point into start_, end_ and the chunk's XML, so start_ and end_ are
  // declared before pieces_, the chunk must outlive the source, and the source must not be copied
  // or moved.
  explicit ChunkSource(const SheetChunk& chunk)
      : start_("<" + chunk.rowsTag + ">"),
        end_(chunk.last ? "" : "</" + chunk.rowsTag + ">"),
        pieces_{start_, chunk.xml, end_},
        cutShort_(chunk.failure || !chunk.rowCut.empty()) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    while (piece_ < pieces_.size() && pieces_[piece_].empty()) ++piece_;
    // Thrown once the chunk's XML is used up, before the closing tag or the end of input is given
    // out, so the parser cannot take a cut sheet for a whole one. With an empty end_ the loop
    // above has already gone past the last piece, hence >=.
    if (piece_ >= pieces_.size() - 1 && cutShort_) throw ChunkCutShort{};
    if (piece_ == pieces_.size()) return 0;
    std::string_view& piece = pieces_[piece_];
    const std::size_t got = std::min(size, piece.size());
    std::copy_n(piece.data(), got, buffer);
    piece.remove_prefix(got);
    return got;
  }

 private:
  std::string start_;
  std::string end_;
  std::vector<std::string_view> pieces_;
  std::size_t piece_ = 0;
  bool cutShort_;
};

}  // namespace

// The bytes ahead allow one chunk for each parser and two more: 4 parsers give 6 times chunkBytes.
// chunker_ is given where_, since the parameter has been moved from by then.
XlsxParallelRows::XlsxParallelRows(ByteSource& source, const XlsxWorkbook& workbook,
                                   std::string place, std::string where, unsigned parsers,
                                   std::size_t chunkBytes, std::size_t mostRowXmlBytes)
    : workbook_(workbook),
      place_(std::move(place)),
      where_(std::move(where)),
      parsers_(parsers < 1 ? 1 : parsers),
      mostBytesAhead_((static_cast<std::size_t>(parsers_) + 2) * chunkBytes),
      chunker_(source, where_, chunkBytes, mostRowXmlBytes) {
  if (parsers_ == 1) return;  // the reading thread cuts and parses
  try {
    threads_.reserve(parsers_ + 1);
    threads_.emplace_back([this] { Guarded(&XlsxParallelRows::Cut); });
    for (unsigned i = 0; i < parsers_; ++i) {
      threads_.emplace_back([this] { Guarded(&XlsxParallelRows::Parse); });
    }
  } catch (const std::system_error& error) {
    // The threads already started are stopped and joined, never left running.
    Stop();
    throw ResourceError(where_ + ": cannot start the threads that read the sheet: " + error.what());
  } catch (...) {
    // The destructor does not run when the constructor throws, and destroying a thread that is
    // still joinable ends the program.
    Stop();
    throw;
  }
}

XlsxParallelRows::~XlsxParallelRows() { Stop(); }

void XlsxParallelRows::Stop() noexcept {
  {
    // Set under the mutex so that a thread between testing its condition and going to sleep cannot
    // miss the wake-up. The lock is released before joining because the threads need it to finish.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

// An exception leaving a thread's function would end the program, so the first is stored for the
// reading thread, which NextParsed wakes and rethrows in.
void XlsxParallelRows::Guarded(void (XlsxParallelRows::*body)()) noexcept {
  try {
    (this->*body)();
  } catch (...) {
    const std::lock_guard lock(mutex_);
    if (!threadFailure_) threadFailure_ = std::current_exception();
    changed_.notify_all();
  }
}

void XlsxParallelRows::Cut() {
  std::size_t index = 0;
  try {
    SheetChunk chunk;
    while (chunker_.Next(chunk)) {
      std::unique_lock lock(mutex_);
      // The bound is tested before the chunk is added, so one chunk may pass it: with a limit of
      // 600 and 590 ahead, a chunk of 100 makes 690.
      changed_.wait(lock, [this] { return stopping_ || bytesAhead_ < mostBytesAhead_; });
      if (stopping_) return;
      bytesAhead_ += chunk.xml.size();
      const bool last = chunk.failure != nullptr;
      chunks_.emplace_back(index++, std::move(chunk));
      cut_ = index;
      changed_.notify_all();
      lock.unlock();
      chunk = SheetChunk{};
      if (last) break;
    }
  } catch (...) {
    const std::lock_guard lock(mutex_);
    if (stopping_) return;
    // The failure takes the place after the last chunk cut: with chunks 0 to 2 cut, it is entry 3
    // and cut_ becomes 4, so the rows before it are handed out first.
    parsed_[index].failure = std::current_exception();
    cut_ = index + 1;
  }
  const std::lock_guard lock(mutex_);
  if (stopping_) return;
  cuttingEnded_ = true;
  changed_.notify_all();
}

// Runs without the mutex, on the reading thread or a parser's. Failures are returned beside the
// rows that ended before them, not thrown, so that Next can keep both in the sheet's order.
XlsxParallelRows::Parsed XlsxParallelRows::ParseChunk(const SheetChunk& chunk,
                                                      std::optional<std::size_t> width) const {
  Parsed parsed;
  parsed.xmlBytes = chunk.xml.size();
  ChunkSource bytes(chunk);
  XlsxRows rows(workbook_, place_, parsed.records, {true, chunk.rowBefore, width});
  try {
    XmlStream stream(bytes, where_, rows, XmlNames::AsWritten, chunk.firstLine);
    try {
      while (stream.Parse()) {
      }
    } catch (const ChunkCutShort&) {
      if (chunk.failure) std::rethrow_exception(chunk.failure);
      rows.CutRowShort(chunk.rowCut);
    }
  } catch (const SheetFault&) {
    parsed.failure = std::current_exception();
  } catch (const InputError& error) {
    // Named by the row it stopped the reading in, wherever it came from.
    parsed.failure = std::make_exception_ptr(
        SheetFault(place_, rows.FaultRow(), FaultWhy(error.what(), where_)));
  } catch (...) {
    parsed.failure = std::current_exception();
  }
  parsed.width = rows.Width();
  return parsed;
}

void XlsxParallelRows::Parse() {
  for (;;) {
    std::unique_lock lock(mutex_);
    // With chunks waiting but no width yet, the parsers sleep on even when cutting has ended:
    // those chunks are the reading thread's until it finds the headings.
    changed_.wait(lock, [this] {
      return stopping_ || (width_ && !chunks_.empty()) || (cuttingEnded_ && chunks_.empty());
    });
    if (stopping_ || chunks_.empty()) return;
    auto [index, chunk] = std::move(chunks_.front());
    chunks_.pop_front();
    const std::optional<std::size_t> width = width_;
    // Parsing goes on unlocked so that chunks are parsed side by side; they may finish out of
    // order, and the index in parsed_ restores it.
    lock.unlock();
    Parsed parsed = ParseChunk(chunk, width);
    lock.lock();
    parsed_.emplace(index, std::move(parsed));
    changed_.notify_all();
  }
}

bool XlsxParallelRows::NextParsed(Parsed& parsed) {
  if (parsers_ == 1) {
    SheetChunk chunk;
    if (!chunker_.Next(chunk)) return false;
    parsed = ParseChunk(chunk, width_);
    return true;
  }
  std::unique_lock lock(mutex_);
  const auto ready = [this] {
    return parsed_.contains(consumed_) || (cuttingEnded_ && consumed_ >= cut_) || threadFailure_;
  };
  if (!width_) {
    changed_.wait(lock, [&] { return !chunks_.empty() || ready(); });
    // No parser takes a chunk before width_ is set, so the front one is the next in order.
    if (!chunks_.empty() && chunks_.front().first == consumed_) {
      const SheetChunk chunk = std::move(chunks_.front().second);
      chunks_.pop_front();
      ++consumed_;
      bytesAhead_ -= chunk.xml.size();
      changed_.notify_all();
      lock.unlock();
      parsed = ParseChunk(chunk, std::nullopt);
      return true;
    }
  }
  changed_.wait(lock, ready);
  if (threadFailure_) std::rethrow_exception(threadFailure_);
  const auto found = parsed_.find(consumed_);
  if (found == parsed_.end()) return false;
  parsed = std::move(found->second);
  parsed_.erase(found);
  ++consumed_;
  // Given back when the chunk is handed out, not when it is parsed, so rows parsed but not yet
  // read count against the bound too.
  bytesAhead_ -= parsed.xmlBytes;
  changed_.notify_all();
  return true;
}

bool XlsxParallelRows::Next(SheetRecord& record) {
  while (current_.empty()) {
    if (failure_) {
      // Nothing after a failure is read.
      ended_ = true;
      {
        const std::lock_guard stop(mutex_);
        stopping_ = true;
      }
      changed_.notify_all();
      // The exchange clears failure_, so it is thrown once and later calls return false through
      // ended_.
      std::rethrow_exception(std::exchange(failure_, nullptr));
    }
    if (ended_) return false;
    Parsed parsed;
    if (!NextParsed(parsed)) {
      ended_ = true;
      return false;
    }
    if (!width_ && parsed.width) {
      // width_ is written by the reading thread alone, which may therefore read it unlocked; the
      // lock is for the parsers, which this wakes.
      const std::lock_guard lock(mutex_);
      width_ = parsed.width;
      changed_.notify_all();
    }
    current_ = std::move(parsed.records);
    failure_ = parsed.failure;
  }
  std::swap(record, current_.front());
  current_.pop_front();
  return true;
}

}  // namespace depreciation
