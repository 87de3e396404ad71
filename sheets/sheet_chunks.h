// SPDX-License-Identifier: GPL-3.0-or-later
// A sheet's XML cut into chunks of whole rows, so that each is parsed as a document of its own,
// by one parser or by several at once: a light scan that follows the XML's tags (skipping
// comments, CDATA sections and processing instructions) and the rows' numbers, leaving every
// other check to the parsers. What holds the rows and how they are numbered is the format's
// (RowsLayout). Holds at most a chunk and the token being scanned; a row whose XML passes its
// limit is cut at the first token past it (within a read of 64 KiB).
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

#include "io/byte_source.h"
#include "sheets/workbook_limits.h"

namespace depreciation {

struct SheetChunk {
  std::string xml;     // the rows, from a row's start tag to the next chunk's first
  std::string before;  // what opens the elements the rows are in, for the chunk's parser
  std::string after;   // what closes those open after `xml`
  long firstLine = 1;  // the line of the sheet's XML the chunk begins on
  long rowBefore = 0;  // the number of the row before the chunk's first
  // The XML was cut short after `xml`: its last row is malformed for `rowCut`, or nothing after
  // its rows could be read, for `failure`. Either ends the chunk inside a row, or between rows.
  std::string rowCut;
  std::exception_ptr failure;
};

// Where a format's sheet holds its rows, as its tags show them to the scan.
class RowsLayout {
 public:
  enum class Tag { Other, RowsBegin, Row, RowsEnd };
  virtual ~RowsLayout() = default;
  // A start tag outside every row: `tag` whole, `name` as written, the element at `depth` (the
  // root's is 0). RowsBegin for the element that holds the rows (its end is RowsEnd), then Row
  // for a row's, which changes nothing: a row's tag may be scanned twice.
  virtual Tag Start(std::string_view tag, std::string_view name, bool empty, int depth) = 0;
  // An end tag outside every row, of the element at `depth`.
  virtual Tag End(std::string_view name, int depth) = 0;
  // A row's start tag: counts the rows it stands for.
  virtual void CountRow(std::string_view tag) = 0;
  virtual long LastRow() const = 0;  // the number of the last row counted
  // Whether LastRow is known from the scan: a number written with character references is not.
  virtual bool RowKnown() const = 0;
  // The XML that opens the elements open now, around the rows, and that closes them.
  virtual std::string Before() const = 0;
  virtual std::string After() const = 0;
};

class SheetChunker {
 public:
  static constexpr std::size_t kChunkBytes = WorkbookLimits{}.sheetChunkBytes;
  // A row's XML past this is no spreadsheet's (1 MiB of text in a row is the most read of it).
  static constexpr std::size_t kMostRowXmlBytes = std::size_t{4} << 20;
  // What comes before the rows: a sheet's properties, views and column widths.
  static constexpr std::size_t kMostPrologueBytes = std::size_t{16} << 20;

  // `where` begins each message ("cannot read book.xlsx: xl/worksheets/sheet1.xml"); `layout`
  // must outlive the chunker.
  SheetChunker(ByteSource& source, std::string where, RowsLayout& layout,
               std::size_t chunkBytes = kChunkBytes,
               std::size_t mostRowXmlBytes = kMostRowXmlBytes);

  // Reads up to the rows' beginning, as the first Next would. InputError when what comes before
  // the rows is refused: XML that is not well-formed, not UTF-8 or declaring another encoding,
  // a document type declaration, or past kMostPrologueBytes.
  void Begin();
  // The next chunk of rows, of about `chunkBytes`; false after the last. InputError as Begin
  // says. A failure past the rows' start (a token longer than kMostXmlTokenBytes, rows whose
  // numbers the scan cannot follow, a failed read) comes in the chunk, after the rows before it.
  bool Next(SheetChunk& chunk);

 private:
  enum class Scan { Done, NeedMore, Cut, RowsEnd };
  Scan ScanToken(std::size_t at, std::size_t& end);
  Scan ScanStartTag(std::size_t at, std::size_t& end);
  Scan ScanEndTag(std::size_t at, std::size_t& end);
  bool ReadMore();
  void CheckBeginning(bool whole) const;
  void TakeChunk(std::size_t end, SheetChunk& chunk);
  void Drop(std::size_t end);
  bool NextRows(SheetChunk* chunk);

  ByteSource& source_;
  std::string where_;
  RowsLayout& layout_;
  const std::size_t chunkBytes_;
  const std::size_t mostRowXmlBytes_;
  std::string buffer_;
  std::size_t scanned_ = 0;  // in buffer_, where the next token begins
  int depth_ = 0;            // the elements open
  bool inRows_ = false;      // once the element that holds the rows has begun
  bool inRow_ = false;
  int rowDepth_ = 0;          // the depth of the row being scanned
  std::size_t rowStart_ = 0;  // in buffer_, where the row being scanned begins
  bool skippingRow_ = false;  // the rest of a row cut short is passed over
  struct PartialTag {
    std::size_t at = std::string::npos;  // in buffer_, where the start tag begins
    std::size_t scanned = 0;             // from `at`, how far it is scanned
    char quote = 0;                      // the quote open there
  };
  PartialTag partialTag_;
  long linesBefore_ = 1;
  long rowBeforeChunk_ = 0;
  std::string beforeChunk_;
  bool ended_ = false;
  bool finished_ = false;
};

}  // namespace depreciation
