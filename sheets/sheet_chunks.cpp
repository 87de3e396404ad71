// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/sheet_chunks.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string_view>

#include "io/io_errors.h"
#include "sheets/workbook_limits.h"
#include "sheets/xml_tags.h"
#include "text/size_text.h"
#include "xml/xml_limits.h"
#include "xml/xml_stream.h"

namespace depreciation {
namespace {

constexpr std::size_t kReadBytes = 1 << 16;
// A chunk may outgrow its size only while row numbers are not known from the scan (written
// with character references, as no spreadsheet writes them); this many times and no further.
constexpr std::size_t kLongestChunkTimes = 32;

// The encoding of a document that begins with `start` when it is one of UTF-16 and UTF-32, told
// by its byte order mark or by the NUL bytes around its first "<"; none for any other.
std::optional<std::string_view> WideEncoding(std::string_view start) {
  if (start.starts_with(std::string_view("\x00\x00\xFE\xFF", 4)) ||
      start.starts_with(std::string_view("\xFF\xFE\x00\x00", 4)) ||
      start.starts_with(std::string_view("\x00\x00\x00<", 4)) ||
      start.starts_with(std::string_view("<\x00\x00\x00", 4))) {
    return "UTF-32";
  }
  if (start.starts_with("\xFE\xFF") || start.starts_with("\xFF\xFE") ||
      start.starts_with(std::string_view("\x00<", 2)) ||
      start.starts_with(std::string_view("<\x00", 2))) {
    return "UTF-16";
  }
  return std::nullopt;
}

}  // namespace

SheetChunker::SheetChunker(ByteSource& source, std::string where, RowsLayout& layout,
                           std::size_t chunkBytes, std::size_t mostRowXmlBytes)
    : source_(source),
      where_(std::move(where)),
      layout_(layout),
      chunkBytes_(chunkBytes),
      mostRowXmlBytes_(mostRowXmlBytes) {}

bool SheetChunker::ReadMore() {
  if (ended_) return false;
  const std::size_t had = buffer_.size();
  buffer_.resize(had + kReadBytes);
  std::size_t got = 0;
  try {
    got = source_.Read(buffer_.data() + had, kReadBytes);
  } catch (...) {
    buffer_.resize(had);
    throw;
  }
  buffer_.resize(had + got);
  ended_ = got == 0;
  if (!inRows_ && linesBefore_ == 1 && had < 4) CheckBeginning(false);
  return !ended_;
}

void SheetChunker::CheckBeginning(bool whole) const {
  if (buffer_.size() < 4 && !ended_ && !whole) return;
  if (const auto encoding = WideEncoding(buffer_)) {
    throw InputError(where_ + ": is written in " + std::string(*encoding) +
                     ", where workbooks are UTF-8");
  }
}

SheetChunker::Scan SheetChunker::ScanStartTag(std::size_t at, std::size_t& end) {
  // A tag longer than the bytes in hand is scanned on from where the last read ended.
  const bool resumed = partialTag_.at == at;
  char quote = resumed ? partialTag_.quote : '\0';
  std::size_t i = resumed ? at + partialTag_.scanned : at + 1;
  for (; i < buffer_.size(); ++i) {
    const char c = buffer_[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      break;
    }
  }
  if (i >= buffer_.size()) {
    partialTag_ = {at, i - at, quote};
    return Scan::NeedMore;
  }
  partialTag_ = {};
  end = i + 1;
  const std::string_view tag = std::string_view(buffer_).substr(at, end - at);
  const bool empty = tag[tag.size() - 2] == '/';
  const int depth = depth_;
  if (!empty) ++depth_;
  if (inRow_) return Scan::Done;
  const RowsLayout::Tag kind = layout_.Start(tag, TagName(tag), empty, depth);
  if (!inRows_) {
    if (kind != RowsLayout::Tag::RowsBegin) return Scan::Done;
    // What comes before the rows is checked as a parser of the whole would check it.
    CheckXmlBeginning(std::string_view(buffer_).substr(0, end), false, where_);
    Drop(end);
    end = 0;
    inRows_ = true;
    beforeChunk_ = layout_.Before();
    if (empty) return Scan::RowsEnd;
    return Scan::Done;
  }
  if (kind == RowsLayout::Tag::RowsEnd) return Scan::RowsEnd;
  if (kind != RowsLayout::Tag::Row) return Scan::Done;
  if (at >= chunkBytes_ && layout_.RowKnown()) {
    depth_ = depth;  // scanned again as the next chunk's first
    return Scan::Cut;
  }
  if (at >= kLongestChunkTimes * chunkBytes_) {
    throw InputError(where_ + ": row numbers this reader cannot follow (not written as digits)");
  }
  layout_.CountRow(tag);
  inRow_ = !empty;
  rowDepth_ = depth;
  rowStart_ = at;
  return Scan::Done;
}

SheetChunker::Scan SheetChunker::ScanEndTag(std::size_t at, std::size_t& end) {
  const std::size_t close = buffer_.find('>', at + 2);
  if (close == std::string::npos) return Scan::NeedMore;
  end = close + 1;
  --depth_;
  if (inRow_) {
    if (depth_ == rowDepth_) inRow_ = false;
    return Scan::Done;
  }
  const std::string_view tag = std::string_view(buffer_).substr(at + 1, end - at - 1);
  const RowsLayout::Tag kind = layout_.End(TagName(tag), depth_);
  return inRows_ && kind == RowsLayout::Tag::RowsEnd ? Scan::RowsEnd : Scan::Done;
}

SheetChunker::Scan SheetChunker::ScanToken(std::size_t at, std::size_t& end) {
  const std::string_view rest = std::string_view(buffer_).substr(at);
  const auto skipTo = [&](std::string_view opening, std::string_view closing) {
    const std::size_t close = rest.find(closing, opening.size());
    if (close == std::string_view::npos) return Scan::NeedMore;
    end = at + close + closing.size();
    return Scan::Done;
  };
  if (rest.size() < 2) return Scan::NeedMore;
  if (rest[1] == '!') {
    if (rest.size() < 9) return Scan::NeedMore;
    if (rest.starts_with("<!--")) return skipTo("<!--", "-->");
    if (rest.starts_with("<![CDATA[")) return skipTo("<![CDATA[", "]]>");
    if (rest.starts_with("<!DOCTYPE")) {
      throw InputError(where_ +
                       ": holds a document type declaration, which no workbook part has (its "
                       "entities are not expanded)");
    }
    return skipTo("<!", ">");  // not XML: the parser says so
  }
  if (rest[1] == '?') return skipTo("<?", "?>");
  if (rest[1] == '/') return ScanEndTag(at, end);
  return ScanStartTag(at, end);
}

void SheetChunker::Drop(std::size_t end) {
  linesBefore_ += static_cast<long>(std::count(buffer_.data(), buffer_.data() + end, '\n'));
  buffer_.erase(0, end);
  scanned_ -= std::min(scanned_, end);
  rowStart_ -= std::min(rowStart_, end);
  if (partialTag_.at != std::string::npos) {
    partialTag_.at = partialTag_.at >= end ? partialTag_.at - end : std::string::npos;
  }
}

void SheetChunker::TakeChunk(std::size_t end, SheetChunk& chunk) {
  chunk.xml.assign(buffer_, 0, end);
  chunk.before = std::move(beforeChunk_);
  chunk.after = layout_.After();
  chunk.firstLine = linesBefore_;
  chunk.rowBefore = rowBeforeChunk_;
  rowBeforeChunk_ = layout_.LastRow();
  beforeChunk_ = layout_.Before();
  Drop(end);
}

void SheetChunker::Begin() {
  if (!finished_ && !inRows_) NextRows(nullptr);
}

bool SheetChunker::Next(SheetChunk& chunk) {
  if (finished_) return false;
  chunk.rowCut.clear();
  chunk.failure = nullptr;
  try {
    return NextRows(&chunk);
  } catch (...) {
    if (!inRows_) throw;  // the sheet's beginning is refused
    // The rows before the failure first, as far as the XML in hand goes; nothing after.
    finished_ = true;
    TakeChunk(skippingRow_ ? 0 : std::min(scanned_, buffer_.size()), chunk);
    chunk.failure = std::current_exception();
    return true;
  }
}

bool SheetChunker::NextRows(SheetChunk* chunk) {
  for (;;) {
    if (chunk == nullptr && inRows_) return true;
    if (!inRows_ && buffer_.size() > kMostPrologueBytes) {
      throw InputError(where_ + ": no rows in its first " + SizeText(kMostPrologueBytes));
    }
    if (inRow_ && !skippingRow_ && scanned_ > rowStart_ &&
        scanned_ - rowStart_ > mostRowXmlBytes_) {
      // The row is read this far and no further; the rest of it is passed over.
      TakeChunk(scanned_, *chunk);
      chunk->rowCut =
          "its XML is longer than " + SizeText(mostRowXmlBytes_) + ", the most read of a row";
      skippingRow_ = true;
      return true;
    }
    if (skippingRow_) Drop(scanned_);
    const std::size_t open = buffer_.find('<', scanned_);
    if (open == std::string::npos) {
      scanned_ = buffer_.size();
      if (!ReadMore()) break;
      continue;
    }
    std::size_t end = 0;
    const bool wasSkipping = skippingRow_;
    const Scan scan = ScanToken(open, end);
    if (scan == Scan::NeedMore) {
      scanned_ = open;
      if (buffer_.size() - open > kMostXmlTokenBytes) {
        throw InputError(where_ + ": an XML token longer than " + SizeText(kMostXmlTokenBytes));
      }
      if (!ReadMore()) break;
      continue;
    }
    if (scan == Scan::Cut) {
      TakeChunk(open, *chunk);
      return true;
    }
    if (wasSkipping && (!inRow_ || scan == Scan::RowsEnd)) {
      // The row cut short has ended: the next chunk begins after it.
      inRow_ = false;
      skippingRow_ = false;
      if (scan != Scan::RowsEnd) {
        Drop(end);
        continue;
      }
      Drop(open);
      end -= open;
    }
    if (scan == Scan::RowsEnd) {
      finished_ = true;
      if (end == 0) return false;  // an empty element holds the rows: none
      if (chunk == nullptr) return true;
      // With the end tag, for the parser to match against the rows' start.
      TakeChunk(end, *chunk);
      return true;
    }
    scanned_ = end;
  }
  // The XML ends before the rows (what there is is checked as a whole), or inside them: their
  // rows first, then the error.
  finished_ = true;
  if (!inRows_) {
    CheckBeginning(true);
    CheckXmlBeginning(buffer_, true, where_);
    return false;
  }
  throw InputError(where_ + ": not well-formed XML: no element found");
}

}  // namespace depreciation
