// SPDX-License-Identifier: GPL-3.0-or-later
// A worksheet's XML cut into chunks of whole rows, so that each is parsed as a document of its
// own, by one parser or by several at once: a light scan that follows the XML's tags (skipping
// comments, CDATA sections and processing instructions) and each row's number, leaving every
// other check to the parsers. Holds at most a chunk and the token being scanned; a row whose
// XML passes its limit is cut at the first token past it (within a read of 64 KiB).
#pragma once

#include <cstddef>
#include <exception>
#include <string>

#include "io/byte_source.h"

namespace depreciation {

struct SheetChunk {
  std::string xml;      // the rows, from a row's start tag to the next chunk's first
  std::string rowsTag;  // the name of the element that holds the rows, as written: "sheetData"
  bool last = false;    // `xml` ends with the end tag of the rows' element
  long firstLine = 1;   // the line of the sheet's XML the chunk begins on
  long rowBefore = 0;   // the number of the row before the chunk's first
  // The XML was cut short after `xml`: its last row is malformed for `rowCut`, or nothing after
  // its rows could be read, for `failure`. Either ends the chunk inside a row, or between rows.
  std::string rowCut;
  std::exception_ptr failure;
};

class SheetChunker {
 public:
  static constexpr std::size_t kChunkBytes = std::size_t{128} * 1024;
  // A row's XML past this is no spreadsheet's (1 MiB of text in a row is the most read of it).
  static constexpr std::size_t kMostRowXmlBytes = std::size_t{4} << 20;
  // What comes before the rows: a sheet's properties, views and column widths.
  static constexpr std::size_t kMostPrologueBytes = std::size_t{16} << 20;

  // `where` begins each message ("cannot read book.xlsx: xl/worksheets/sheet1.xml").
  SheetChunker(ByteSource& source, std::string where, std::size_t chunkBytes = kChunkBytes,
               std::size_t mostRowXmlBytes = kMostRowXmlBytes);

  // The next chunk of rows, of about `chunkBytes`; false after the last. InputError when what
  // comes before the rows is refused: XML that is not well-formed, not UTF-8 or declaring
  // another encoding, a document type declaration, or past kMostPrologueBytes. A failure past
  // the rows' start (a token longer than kMostXmlTokenBytes, rows whose numbers the scan
  // cannot follow, a failed read) comes in the chunk, after the rows before it.
  bool Next(SheetChunk& chunk);

 private:
  enum class Scan { Done, NeedMore, Cut, RowsEnd };
  Scan ScanToken(std::size_t at, std::size_t& end);
  Scan ScanStartTag(std::size_t at, std::size_t& end);
  bool ReadMore();
  void CheckBeginning(bool whole) const;
  void TakeChunk(std::size_t end, SheetChunk& chunk);
  void Drop(std::size_t end);
  bool NextRows(SheetChunk& chunk);

  ByteSource& source_;
  std::string where_;
  const std::size_t chunkBytes_;
  const std::size_t mostRowXmlBytes_;
  std::string buffer_;
  std::size_t scanned_ = 0;  // in buffer_, where the next token begins
  int depth_ = 0;
  int rowDepth_ = -1;  // the depth of <row> elements, once <sheetData> has begun
  bool inRow_ = false;
  std::size_t rowStart_ = 0;  // in buffer_, where the row being scanned begins
  bool skippingRow_ = false;  // the rest of a row cut short is passed over
  long lastRow_ = 0;
  bool rowKnown_ = true;
  long linesBefore_ = 1;
  long rowBeforeChunk_ = 0;
  std::string rowsTag_;
  bool ended_ = false;
  bool finished_ = false;
};

}  // namespace depreciation
