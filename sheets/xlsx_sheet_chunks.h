// SPDX-License-Identifier: GPL-3.0-or-later
// A worksheet's XML cut into chunks of whole rows, so that several parsers can read them at once:
// a light scan that follows the XML's tags (skipping comments, CDATA sections and processing
// instructions) and each row's number, leaving every other check to the parsers. Holds at most
// a chunk and the token being scanned.
#pragma once

#include <cstddef>
#include <string>

#include "io/byte_source.h"

namespace depreciation {

struct SheetChunk {
  std::string xml;     // the rows, from a row's start tag to the next chunk's first
  long firstLine = 1;  // the line of the sheet's XML the chunk begins on
  long rowBefore = 0;  // the number of the row before the chunk's first
};

class SheetChunker {
 public:
  // `where` begins each message ("cannot read book.xlsx: xl/worksheets/sheet1.xml").
  SheetChunker(ByteSource& source, std::string where);

  // The next chunk of rows, of about `chunkBytes`; false after the last. InputError for a
  // document type declaration, a token longer than kMostXmlTokenBytes, or rows whose numbers
  // the scan cannot follow for longer than a few chunks.
  bool Next(SheetChunk& chunk);
  // The XML before the rows, up to and with the <sheetData> tag (or all of it, if it has none):
  // for a parser to check; known once Next has returned.
  const std::string& Prologue() const { return prologue_; }

  static constexpr std::size_t kChunkBytes = std::size_t{128} * 1024;

 private:
  enum class Scan { Done, NeedMore, Cut, RowsEnd };
  Scan ScanToken(std::size_t at, std::size_t& end);
  Scan ScanStartTag(std::size_t at, std::size_t& end);
  bool ReadMore();
  void TakeChunk(std::size_t end, SheetChunk& chunk);

  ByteSource& source_;
  std::string where_;
  std::string buffer_;
  std::string prologue_;
  std::size_t scanned_ = 0;  // in buffer_, where the next token begins
  int depth_ = 0;
  int rowDepth_ = -1;  // the depth of <row> elements, once <sheetData> has begun
  long lastRow_ = 0;
  bool rowKnown_ = true;
  long linesBefore_ = 1;
  long rowBeforeChunk_ = 0;
  bool ended_ = false;
  bool finished_ = false;
  bool cutShort_ = false;  // the XML ended inside the rows
};

}  // namespace depreciation
