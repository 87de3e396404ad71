// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/parallel_sheet_rows.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "io/byte_source.h"
#include "io/io_errors.h"
#include "sheets/sheet_reader.h"
#include "xml/xml_stream.h"

namespace depreciation {
namespace {

// Thrown by a chunk's source past its XML when the sheet's XML was cut short there.
struct ChunkCutShort {};

// A chunk as a document of its own: its rows inside the elements that hold them.
class ChunkSource final : public ByteSource {
 public:
  // Keeps views into the chunk, not copies, so the chunk must stay where it is, unchanged, while
  // this is read.
  explicit ChunkSource(const SheetChunk& chunk)
      : pieces_{chunk.before, chunk.xml, chunk.after},
        cutShort_(chunk.failure || !chunk.rowCut.empty()) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    while (piece_ < pieces_.size() && pieces_[piece_].empty()) ++piece_;
    // The last piece is the closing tags. For a chunk cut short they are withheld and the throw
    // comes in their place, once all of its XML has been given, so the parser never takes the cut
    // for a proper end.
    if (piece_ >= pieces_.size() - 1 && cutShort_) throw ChunkCutShort{};
    if (piece_ == pieces_.size()) return 0;
    std::string_view& piece = pieces_[piece_];
    const std::size_t got = std::min(size, piece.size());
    std::copy_n(piece.data(), got, buffer);
    piece.remove_prefix(got);
    return got;
  }

 private:
  std::vector<std::string_view> pieces_;
  std::size_t piece_ = 0;
  bool cutShort_;
};

}  // namespace

ParallelSheetRows::ParallelSheetRows(SheetChunker& chunker, MakeRows makeRows, std::string place,
                                     std::string where, unsigned parsers, std::size_t chunkBytes)
    : makeRows_(std::move(makeRows)),
      place_(std::move(place)),
      where_(std::move(where)),
      parsers_(parsers < 1 ? 1 : parsers),
      mostBytesAhead_((static_cast<std::size_t>(parsers_) + 2) * chunkBytes),
      chunker_(chunker) {
  if (parsers_ == 1) return;  // the reading thread cuts and parses
  try {
    // One thread cuts and the others parse, so 4 parsers make 5 threads.
    threads_.reserve(parsers_ + 1);
    threads_.emplace_back([this] { Guarded(&ParallelSheetRows::Cut); });
    for (unsigned i = 0; i < parsers_; ++i) {
      threads_.emplace_back([this] { Guarded(&ParallelSheetRows::Parse); });
    }
  } catch (const std::system_error& error) {
    // The threads already started are stopped and joined, never left running.
    Stop();
    throw ResourceError(where_ + ": cannot start the threads that read the sheet: " + error.what());
  } catch (...) {
    // The destructor does not run when a constructor throws, and destroying a std::thread not yet
    // joined ends the program.
    Stop();
    throw;
  }
}

ParallelSheetRows::~ParallelSheetRows() { Stop(); }

void ParallelSheetRows::Stop() noexcept {
  {
    // Set under the lock, so a thread between testing its condition and going to sleep cannot miss
    // the wake-up.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

void ParallelSheetRows::Guarded(void (ParallelSheetRows::*body)()) noexcept {
  try {
    (this->*body)();
  } catch (...) {
    const std::lock_guard lock(mutex_);
    // The first failure is kept; later ones are dropped.
    if (!threadFailure_) threadFailure_ = std::current_exception();
    changed_.notify_all();
  }
}

void ParallelSheetRows::Cut() {
  std::size_t index = 0;
  try {
    SheetChunk chunk;
    while (chunker_.Next(chunk)) {
      std::unique_lock lock(mutex_);
      // Tests the bytes before this chunk is added, so the total can pass the bound by one chunk:
      // with a bound of 600 and 590 ahead, a chunk of 100 is let in and makes 690. A chunk larger
      // than the bound therefore still gets through.
      changed_.wait(lock, [this] { return stopping_ || bytesAhead_ < mostBytesAhead_; });
      if (stopping_) return;
      bytesAhead_ += chunk.xml.size();
      // Read before the chunk is moved into the queue.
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
    // The failure takes the place of the chunk that would have come next, so the reading thread
    // meets it after the rows of every chunk before it.
    parsed_[index].failure = std::current_exception();
    cut_ = index + 1;
  }
  const std::lock_guard lock(mutex_);
  if (stopping_) return;
  cuttingEnded_ = true;
  changed_.notify_all();
}

// Call it only inside a catch block: the bare throw below needs an exception being handled, or it
// ends the program.
std::exception_ptr ParallelSheetRows::CurrentAsFault(const ChunkRows& rows) const {
  try {
    throw;
  } catch (const SheetFault&) {
    return std::current_exception();
  } catch (const InputError& error) {
    // Named by the row it stopped the reading in, wherever it came from.
    return std::make_exception_ptr(
        SheetFault(place_, rows.FaultRow(), FaultWhy(error.what(), where_)));
  } catch (...) {
    return std::current_exception();
  }
}

// Runs without the lock, on several threads at once, so it works on its arguments and members that
// do not change, and takes the width as a parameter rather than reading width_.
ParallelSheetRows::Parsed ParallelSheetRows::ParseChunk(SheetChunk& chunk,
                                                        std::optional<std::size_t> width) const {
  Parsed parsed;
  parsed.xmlBytes = chunk.xml.size();
  bool tooRich = false;
  {
    ChunkSource bytes(chunk);
    const std::unique_ptr<ChunkRows> rows = makeRows_(parsed.rows, chunk.rowBefore, width);
    rows->HoldAtMost(kMostChunkRowBytes, nullptr);
    try {
      XmlStream stream(bytes, where_, *rows, XmlNames::AsWritten, chunk.firstLine);
      try {
        while (stream.Parse()) {
        }
      } catch (const ChunkCutShort&) {
        // Thrown from inside this handler, it goes to the outer catch, which names it by the row
        // reached.
        if (chunk.failure) std::rethrow_exception(chunk.failure);
        rows->CutRowShort(chunk.rowCut);
      }
    } catch (const ChunkTooRich&) {
      tooRich = true;
    } catch (...) {
      parsed.failure = CurrentAsFault(*rows);
    }
    parsed.width = rows->Width();
  }
  if (tooRich) {
    // The whole chunk is parsed again, so rows kept from this try would come twice.
    parsed.rows.clear();
    parsed.failure = nullptr;
    // Moved only now that the block above has ended the ChunkSource, whose views point into the
    // chunk.
    parsed.tooRich = std::move(chunk);
  }
  return parsed;
}

void ParallelSheetRows::Parse() {
  for (;;) {
    std::unique_lock lock(mutex_);
    // Chunks wait in the queue until the width is known, though a parser is free; NoteWidth wakes
    // the parsers. With cutting ended and the queue empty there is nothing left to do.
    changed_.wait(lock, [this] {
      return stopping_ || (width_ && !chunks_.empty()) || (cuttingEnded_ && chunks_.empty());
    });
    if (stopping_ || chunks_.empty()) return;
    auto [index, chunk] = std::move(chunks_.front());
    chunks_.pop_front();
    const std::optional<std::size_t> width = width_;
    lock.unlock();
    Parsed parsed = ParseChunk(chunk, width);
    lock.lock();
    // Chunks may finish out of order; the index lets NextParsed take them in the sheet's order.
    parsed_.emplace(index, std::move(parsed));
    changed_.notify_all();
  }
}

bool ParallelSheetRows::NextParsed(Parsed& parsed) {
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
    // While the width is unknown no parser takes a chunk, so the front is the next in order. An
    // empty queue here means a failure or the end, which the wait below sorts out.
    if (!chunks_.empty() && chunks_.front().first == consumed_) {
      SheetChunk chunk = std::move(chunks_.front().second);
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
  // Woken with no result at consumed_ and no thread failure, so every chunk cut has been handed
  // out.
  if (found == parsed_.end()) return false;
  parsed = std::move(found->second);
  parsed_.erase(found);
  ++consumed_;
  bytesAhead_ -= parsed.xmlBytes;
  changed_.notify_all();
  return true;
}

void ParallelSheetRows::NoteWidth(const std::optional<std::size_t>& width) {
  // Read without the lock because only the reading thread writes width_; the lock below is for the
  // parsers. The first width found stays.
  if (width_ || !width) return;
  const std::lock_guard lock(mutex_);
  width_ = width;
  changed_.notify_all();
}

// The order of the members matters: bytes views chunk, rows fills ready, and stream uses bytes and
// rows, so each is destroyed before what it depends on.
struct ParallelSheetRows::Streaming {
  explicit Streaming(SheetChunk whole) : chunk(std::move(whole)), bytes(chunk) {}
  SheetChunk chunk;
  ChunkSource bytes;
  RowQueue ready;
  std::unique_ptr<ChunkRows> rows;
  std::unique_ptr<XmlStream> stream;
};

bool ParallelSheetRows::StreamStep(Streaming& streaming, std::exception_ptr& failure) {
  try {
    if (!streaming.rows) {
      streaming.rows = makeRows_(streaming.ready, streaming.chunk.rowBefore, width_);
      streaming.stream = std::make_unique<XmlStream>(
          streaming.bytes, where_, *streaming.rows, XmlNames::AsWritten, streaming.chunk.firstLine);
    }
    // Given the stream, where ParseChunk gives null, so that passing the limit pauses the parse
    // and Parse returns true, with more to come.
    streaming.rows->HoldAtMost(kMostChunkRowBytes, streaming.stream.get());
    try {
      return streaming.stream->Parse();
    } catch (const ChunkCutShort&) {
      if (streaming.chunk.failure) std::rethrow_exception(streaming.chunk.failure);
      streaming.rows->CutRowShort(streaming.chunk.rowCut);
      return false;
    }
  } catch (...) {
    // Without rows, making them failed, and there is no row to name.
    failure = streaming.rows ? CurrentAsFault(*streaming.rows) : std::current_exception();
    return false;
  }
}

void ParallelSheetRows::StreamOn() {
  Streaming& streaming = *streaming_;
  std::exception_ptr failure;
  const bool more = StreamStep(streaming, failure);
  current_ = std::move(streaming.ready);
  // A moved-from queue is in no stated condition, and rows goes on filling this one.
  streaming.ready.clear();
  if (streaming.rows) NoteWidth(streaming.rows->Width());
  if (more) return;
  // Kept rather than thrown, so Next first hands out the rows read before it.
  failure_ = failure;
  streaming_.reset();
}

bool ParallelSheetRows::Next(SheetRecord& record) {
  while (current_.empty()) {
    if (streaming_) {
      StreamOn();
      continue;
    }
    if (failure_) {
      // Nothing after a failure is read.
      ended_ = true;
      {
        // Only tells the threads to stop; the destructor joins them.
        const std::lock_guard stop(mutex_);
        stopping_ = true;
      }
      changed_.notify_all();
      // Clears failure_, so a later call finds ended_ set and returns false.
      std::rethrow_exception(std::exchange(failure_, nullptr));
    }
    if (ended_) return false;
    Parsed parsed;
    if (!NextParsed(parsed)) {
      ended_ = true;
      return false;
    }
    if (parsed.tooRich) {
      streaming_ = std::make_unique<Streaming>(std::move(*parsed.tooRich));
      continue;
    }
    NoteWidth(parsed.width);
    current_ = std::move(parsed.rows);
    failure_ = parsed.failure;
  }
  RepeatedRow& front = current_.front();
  // A row 5 with count 3 is copied out as 5 and then 6, and the last one, by then numbered 7 with
  // count 1, is swapped out without a copy.
  if (front.count == 1) {
    std::swap(record, front.record);
    current_.pop_front();
  } else {
    record = front.record;
    --front.count;
    ++front.record.row;
  }
  return true;
}

}  // namespace depreciation
