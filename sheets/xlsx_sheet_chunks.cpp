// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/xlsx_sheet_chunks.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "io/io_errors.h"
#include "sheets/workbook_limits.h"
#include "xml/xml_stream.h"

namespace depreciation {
namespace {

constexpr std::size_t kReadBytes = 1 << 16;
// A chunk may outgrow kChunkBytes only while row numbers are not known from the scan (written
// with character references, as no spreadsheet writes them); this far and no further.
constexpr std::size_t kLongestChunk = 32 * SheetChunker::kChunkBytes;
constexpr long kLongestRowNumber = 7;  // digits: 1048576

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The value of an attribute `name` in start tag `tag` ("<row r=\"5\" spans=\"1:4\">"); none
// when it has none or the tag is not one the scan reads.
std::optional<std::string_view> TagAttribute(std::string_view tag, std::string_view name) {
  // Steps over the element name, then attribute by attribute over whole quoted values, so an r=
  // inside another value is not mistaken for one. The value is returned as written, with character
  // references unresolved, and views the tag, so it lasts as long as the tag's text.
  std::size_t i = 1;
  while (i < tag.size() && !IsBlank(tag[i]) && tag[i] != '/' && tag[i] != '>') ++i;
  for (;;) {
    while (i < tag.size() && IsBlank(tag[i])) ++i;
    if (i >= tag.size() || tag[i] == '/' || tag[i] == '>') return std::nullopt;
    const std::size_t nameStart = i;
    while (i < tag.size() && tag[i] != '=' && !IsBlank(tag[i])) ++i;
    const std::string_view attribute = tag.substr(nameStart, i - nameStart);
    while (i < tag.size() && IsBlank(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') return std::nullopt;
    ++i;
    while (i < tag.size() && IsBlank(tag[i])) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
    const char quote = tag[i++];
    const std::size_t close = tag.find(quote, i);
    if (close == std::string_view::npos) return std::nullopt;
    if (attribute == name) return tag.substr(i, close - i);
    i = close + 1;
  }
}

}  // namespace

SheetChunker::SheetChunker(ByteSource& source, std::string where)
    : source_(source), where_(std::move(where)) {}

// Appends to the buffer, which may move it, so views into it must not be kept across a call;
// offsets stay good. A read of 0 bytes is the end of the source, after which it is not read again.
bool SheetChunker::ReadMore() {
  if (ended_) return false;
  const std::size_t had = buffer_.size();
  buffer_.resize(had + kReadBytes);
  const std::size_t got = source_.Read(buffer_.data() + had, kReadBytes);
  buffer_.resize(had + got);
  ended_ = got == 0;
  return !ended_;
}

// Finds the tag's end with quotes in mind, as a > may stand inside an attribute value. State
// changes only after the whole tag is in the buffer, because NeedMore makes Next scan it again
// from its start.
SheetChunker::Scan SheetChunker::ScanStartTag(std::size_t at, std::size_t& end) {
  char quote = 0;
  std::size_t i = at + 1;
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
  if (i >= buffer_.size()) return Scan::NeedMore;
  end = i + 1;
  const std::string_view tag = std::string_view(buffer_).substr(at, end - at);
  const bool empty = tag[tag.size() - 2] == '/';
  std::size_t nameEnd = 1;
  while (nameEnd < tag.size() && !IsBlank(tag[nameEnd]) && tag[nameEnd] != '/' &&
         tag[nameEnd] != '>') {
    ++nameEnd;
  }
  const std::string_view local = LocalName(tag.substr(1, nameEnd - 1));
  if (rowDepth_ < 0) {
    if (!empty) ++depth_;
    if (local == "sheetData") {
      prologue_ = buffer_.substr(0, end);
      // Counted so that the chunks' line numbers carry on from the prologue's.
      linesBefore_ += static_cast<long>(std::count(prologue_.begin(), prologue_.end(), '\n'));
      buffer_.erase(0, end);
      // The buffer now begins just after the tag, so the scan resumes at its start.
      end = 0;
      if (empty) return Scan::RowsEnd;
      // The depth inside sheetData: under a worksheet root it is 2, so a start tag met at depth 2
      // is a child of sheetData, and the end tag that brings the depth to 1 closes it.
      rowDepth_ = depth_;
    }
    return Scan::Done;
  }
  if (depth_ == rowDepth_ && local == "row") {
    // Returns before the row is counted or the depth changed: the tag opens the next chunk and is
    // scanned again there. Without a known number the cut waits, as the next chunk's rowBefore
    // would be wrong.
    if (at >= kChunkBytes && rowKnown_) return Scan::Cut;
    if (at >= kLongestChunk) {
      throw InputError(where_ + ": row numbers this reader cannot follow (not written as digits)");
    }
    const auto number = TagAttribute(tag, "r");
    if (!number) {
      // After row 7 a row without r is 8. If the number was already unknown it stays so until a
      // row gives its number in digits.
      ++lastRow_;
    } else if (!number->empty() && number->size() <= kLongestRowNumber &&
               std::all_of(number->begin(), number->end(),
                           [](char c) { return c >= '0' && c <= '9'; })) {
      lastRow_ = std::stol(std::string(*number));
      rowKnown_ = true;
    } else {
      rowKnown_ = false;
    }
  }
  if (!empty) ++depth_;
  return Scan::Done;
}

SheetChunker::Scan SheetChunker::ScanToken(std::size_t at, std::size_t& end) {
  const std::string_view rest = std::string_view(buffer_).substr(at);
  const auto skipTo = [&](std::string_view opening, std::string_view closing) {
    // The search starts past the opening so that its own characters cannot close it, as the dashes
    // of "<!-->" would. Comments and CDATA are skipped whole because a row tag written in them is
    // only text.
    const std::size_t close = rest.find(closing, opening.size());
    if (close == std::string_view::npos) return Scan::NeedMore;
    end = at + close + closing.size();
    return Scan::Done;
  };
  if (rest.size() < 2) return Scan::NeedMore;
  if (rest[1] == '!') {
    // "<![CDATA[" and "<!DOCTYPE" are nine characters long, so fewer cannot tell the kinds apart.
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
  if (rest[1] == '/') {
    const Scan scan = skipTo("</", ">");
    if (scan != Scan::Done) return scan;
    // Only after the tag is complete; counting it earlier would lower the depth twice when it is
    // scanned again.
    --depth_;
    if (rowDepth_ >= 0 && depth_ == rowDepth_ - 1) return Scan::RowsEnd;
    return Scan::Done;
  }
  return ScanStartTag(at, end);
}

// Moves the first `end` bytes out as a chunk. The chunk takes the line and row counts from before
// it, then they advance: after a chunk ending with row 500 the next has rowBefore 500, so its
// first row without r is 501.
void SheetChunker::TakeChunk(std::size_t end, SheetChunk& chunk) {
  chunk.xml.assign(buffer_, 0, end);
  chunk.firstLine = linesBefore_;
  chunk.rowBefore = rowBeforeChunk_;
  linesBefore_ += static_cast<long>(std::count(chunk.xml.begin(), chunk.xml.end(), '\n'));
  rowBeforeChunk_ = lastRow_;
  buffer_.erase(0, end);
  scanned_ -= std::min(scanned_, end);
}

bool SheetChunker::Next(SheetChunk& chunk) {
  // Set by the call before, which gave out the rows ahead of the cut. The error is thrown once;
  // after it finished_ makes the calls return false.
  if (cutShort_) {
    cutShort_ = false;
    throw InputError(where_ + ":" + std::to_string(linesBefore_) +
                     ": not well-formed XML: no element found");
  }
  if (finished_) return false;
  for (;;) {
    const std::size_t open = buffer_.find('<', scanned_);
    if (open == std::string::npos) {
      // Text already searched holds no tag, so the next search starts at the bytes still to be
      // read.
      scanned_ = buffer_.size();
      if (!ReadMore()) break;
      continue;
    }
    std::size_t end = 0;
    const Scan scan = ScanToken(open, end);
    if (scan == Scan::NeedMore) {
      // Bounds the buffer, which a quote or comment that does not close would otherwise fill with
      // the rest of the sheet.
      if (buffer_.size() - open > kMostXmlTokenBytes) {
        throw InputError(where_ + ": an XML token longer than " +
                         std::to_string(kMostXmlTokenBytes / kMebibyte) + " MiB");
      }
      scanned_ = open;
      if (!ReadMore()) break;
      continue;
    }
    if (scan == Scan::Cut) {
      TakeChunk(open, chunk);
      return true;
    }
    if (scan == Scan::RowsEnd) {
      finished_ = true;
      if (rowDepth_ < 0) return false;  // <sheetData/>: no rows
      // Taken up to the closing tag, not with it; the chunk may be empty when the last cut left no
      // more rows.
      TakeChunk(open, chunk);
      return true;
    }
    scanned_ = end;
  }
  // The XML ends before the rows (the parser of the prologue says what is wrong, if anything),
  // or inside them: their rows first, then the error.
  finished_ = true;
  if (rowDepth_ < 0) {
    // Without sheetData nothing was erased from the buffer, so it holds the whole XML, for the
    // prologue's parser.
    prologue_ = std::move(buffer_);
    return false;
  }
  TakeChunk(buffer_.size(), chunk);
  cutShort_ = true;
  return true;
}

}  // namespace depreciation
