// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/xlsx_parallel_rows.h"

#include <utility>

#include "io/byte_source.h"
#include "sheets/xlsx_rows.h"
#include "xml/xml_stream.h"

namespace depreciation {

XlsxParallelRows::XlsxParallelRows(ByteSource& source, const XlsxWorkbook& workbook,
                                   std::string place, std::string where, unsigned parsers)
    : source_(source),
      workbook_(workbook),
      place_(std::move(place)),
      where_(std::move(where)),
      chunksAhead_(static_cast<std::size_t>(parsers) + 2) {
  threads_.emplace_back([this] { Cut(); });
  for (unsigned i = 0; i < parsers; ++i) threads_.emplace_back([this] { Parse(); });
}

XlsxParallelRows::~XlsxParallelRows() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void XlsxParallelRows::Cut() {
  std::size_t index = 0;
  try {
    SheetChunker chunker(source_, where_);
    SheetChunk chunk;
    bool more = chunker.Next(chunk);
    // What comes before the rows is checked as a parser would check it, rows or not.
    CheckXmlBeginning(chunker.Prologue(), !more, where_);
    while (more) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || cut_ < consumed_ + chunksAhead_; });
      if (stopping_) return;
      chunks_.emplace_back(index++, std::move(chunk));
      cut_ = index;
      changed_.notify_all();
      lock.unlock();
      chunk = SheetChunk{};
      more = chunker.Next(chunk);
    }
  } catch (...) {
    const std::lock_guard lock(mutex_);
    if (stopping_) return;
    parsed_[index].failure = std::current_exception();
    cut_ = index + 1;
  }
  const std::lock_guard lock(mutex_);
  if (stopping_) return;
  cuttingEnded_ = true;
  changed_.notify_all();
}

void XlsxParallelRows::ParseChunk(const SheetChunk& chunk, std::deque<SheetRecord>& records) const {
  // Each chunk is a document of its own: its rows inside an element that stands for
  // <sheetData>.
  const std::string xml = "<w>" + chunk.xml + "</w>";
  TextByteSource bytes(xml);
  XlsxRows rows(workbook_, place_, records, {true, chunk.rowBefore});
  XmlStream stream(bytes, where_, rows, XmlNames::AsWritten, chunk.firstLine);
  while (stream.Parse()) {
  }
}

void XlsxParallelRows::Parse() {
  for (;;) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopping_ || !chunks_.empty() || cuttingEnded_; });
    if (stopping_ || chunks_.empty()) return;
    auto [index, chunk] = std::move(chunks_.front());
    chunks_.pop_front();
    lock.unlock();
    Parsed parsed;
    try {
      ParseChunk(chunk, parsed.records);  // on a failure, with the rows before it
    } catch (...) {
      parsed.failure = std::current_exception();
    }
    lock.lock();
    parsed_.emplace(index, std::move(parsed));
    changed_.notify_all();
  }
}

bool XlsxParallelRows::Next(SheetRecord& record) {
  while (current_.empty()) {
    if (failure_) {
      // Nothing after a failure is read.
      {
        const std::lock_guard stop(mutex_);
        stopping_ = true;
      }
      changed_.notify_all();
      std::rethrow_exception(std::exchange(failure_, nullptr));
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] {
      return stopping_ || parsed_.contains(consumed_) || (cuttingEnded_ && consumed_ >= cut_);
    });
    const auto found = parsed_.find(consumed_);
    if (found == parsed_.end()) return false;
    Parsed parsed = std::move(found->second);
    parsed_.erase(found);
    ++consumed_;
    changed_.notify_all();
    lock.unlock();
    current_ = std::move(parsed.records);
    failure_ = parsed.failure;
  }
  std::swap(record, current_.front());
  current_.pop_front();
  return true;
}

}  // namespace depreciation
