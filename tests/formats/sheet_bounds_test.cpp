// SPDX-License-Identifier: GPL-3.0-or-later
// Sheets crafted to cost a reader much, each small: what the readers hold of them stays within
// its bound (a shared string held once, no cell past the headings, a long row cut), and the same
// bytes read by one parser or by four give the same rows, the same failure and its kind.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/byte_source.h"
#include "io/io_errors.h"
#include "sheets/ods_sheet_reader.h"
#include "sheets/parallel_sheet_rows.h"
#include "sheets/sheet_chunks.h"
#include "sheets/workbook_reader.h"
#include "sheets/xlsx_rows.h"
#include "sheets/xlsx_rows_layout.h"
#include "sheets/xlsx_sheet_reader.h"
#include "zip/zip_archive.h"
#include "zip_maker.h"

namespace {

using namespace depreciation;
using depreciation::testing::MakeZip;
using depreciation::testing::ZipEntries;

// Builds small xlsx and .ods workbooks in memory, with rows that are far too wide, too long,
// repeated or broken, and checks what is read from them. The string helpers nest cells in rows,
// rows in a sheet and the sheet in a zip; ReadWith opens those bytes with a given number of
// parsers and gathers records and error text in a Reading. Two tests go below WorkbookReader, one
// to the sheet readers, to see rows before they are filled to width, and one to the chunker and
// ParallelSheetRows, to set small limits.
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A workbook whose first sheet's XML is `sheet`, with `strings` as its shared strings.
ZipEntries XlsxWithSheet(const std::string& sheet, const std::string& strings = "") {
  // Ends inside the Id attribute's value, so each use goes on with rId1 or rId2 and closes the
  // quote itself.
  const std::string relationship = "<Relationship Id=\"";
  const std::string package = "http://schemas.openxmlformats.org/package/2006/relationships";
  // The parts lead to one another: the package's relationships name xl/workbook.xml, its sheet
  // asks for rId1, and workbook.xml.rels maps rId1 to worksheets/sheet1.xml. An id or target
  // changed in one part must change in the others. With no `strings` the shared-string part is
  // still there, with an empty table.
  return {
      {"_rels/.rels", "<Relationships xmlns=\"" + package + "\">" + relationship +
                          "rId1\" Type=\"" + kRelationships +
                          "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelationships +
                              "\"><sheets><sheet name=\"Register\" sheetId=\"1\" "
                              "r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"" + package + "\">" + relationship + "rId1\" Type=\"" +
           kRelationships + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>" + relationship +
           "rId2\" Type=\"" + kRelationships +
           "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml", sheet},
      {"xl/sharedStrings.xml", "<sst xmlns=\"" + kMain + "\">" + strings + "</sst>"},
  };
}

// `rows` goes in as raw XML, unescaped, which is how a test passes broken markup such as a stray
// </x>.
std::string Sheet(const std::string& rows) {
  return "<worksheet xmlns=\"" + kMain + "\"><sheetData>" + rows + "</sheetData></worksheet>";
}

std::string Xlsx(const std::string& rows, const std::string& strings = "") {
  return MakeZip(XlsxWithSheet(Sheet(rows), strings));
}

// The cell has no reference, so its column follows from the cells before it in the row.
std::string InlineCell(const std::string& text) {
  return "<c t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// Three headings, so a row's fourth cell and those after it stand past them.
const std::string kHeadings =
    "<row r=\"1\">" + InlineCell("Asset") + InlineCell("Value") + InlineCell("Life") + "</row>";

// `count` rows from row 2 on, each an asset.
std::string AssetRows(int count) {
  std::string rows;
  for (int i = 0; i < count; ++i) {
    // Numbering starts at 2, below the headings: i = 0 gives row 2 with "asset 2", the value 200
    // and the life 5.
    const std::string number = std::to_string(i + 2);
    rows += "<row r=\"" + number + "\">" + InlineCell("asset " + number) + "<c><v>" + number +
            "00</v></c><c><v>5</v></c></row>";
  }
  return rows;
}

// Only two headings here, so a cell from the third column on is past them.
std::string Ods(const std::string& rows) {
  return depreciation::testing::MakeOds(
      "<table:table-row><table:table-cell><text:p>Asset</text:p></table:table-cell>"
      "<table:table-cell><text:p>Value</text:p></table:table-cell></table:table-row>" +
      rows);
}

// Keeps the records read before a failure beside its message, so a test can check both. The reader
// is declared first and so destroyed last, after the records that may point into it.
struct Reading {
  std::unique_ptr<WorkbookReader> reader;  // the shared strings the records name live in it
  std::vector<SheetRecord> records;
  std::string error;  // "usage: ..." or "input: ...", empty if none
};

// Opening and reading share one try: a failure on opening leaves no reader and no records, one
// halfway keeps the records already pushed.
Reading ReadWith(const std::string& archive, unsigned parsers) {
  Reading reading;
  try {
    reading.reader = WorkbookReader::OpenBytes(archive, "book", parsers);
    SheetRecord record;
    while (reading.reader->Next(record)) reading.records.push_back(record);
  } catch (const InputError& error) {
    // With the kind in front, two readings whose messages agree but whose exception types differ
    // still compare unequal.
    reading.error = std::string("input: ") + error.what();
  } catch (const UsageError& error) {
    reading.error = std::string("usage: ") + error.what();
  }
  return reading;
}

// The rows a sheet reader gives before the workbook's reader fills them to the headings' width.
std::vector<SheetRecord> SheetRows(SheetReader& reader) {
  std::vector<SheetRecord> records;
  SheetRecord record;
  while (reader.Next(record)) {
    // The list is empty only at the first record, the headings. Their width is not known sooner,
    // and it is told before the second record is asked for.
    if (records.empty()) reader.KeepColumns(record.cells.size());
    records.push_back(record);
  }
  return records;
}

// 3,000 rows name one string of 10,000 bytes, 30 MB if each held a copy. Comparing texts would not
// tell copies from one shared text, so the test compares the addresses of their bytes.
TEST(SheetBounds, ASharedStringIsHeldOnceWhateverTheRowsNamingIt) {
  const std::string text(10000, 's');
  std::string rows = kHeadings;
  for (int i = 2; i < 3002; ++i) {
    rows += "<row r=\"" + std::to_string(i) + "\"><c t=\"s\"><v>0</v></c><c><v>1</v></c></row>";
  }
  const std::string archive = Xlsx(rows, "<si><t>" + text + "</t></si>");
  for (const unsigned parsers : {1u, 4u}) {
    const Reading reading = ReadWith(archive, parsers);
    ASSERT_EQ(reading.error, "");
    ASSERT_EQ(reading.records.size(), 3001u);
    // Taken from record 1, since record 0 holds the headings, which are inline strings. The
    // address stays good while `reading` holds its reader.
    const char* const held = reading.records[1].cells[0].text.View().data();
    for (std::size_t i = 1; i < reading.records.size(); ++i) {
      const CellText& cell = reading.records[i].cells[0].text;
      ASSERT_TRUE(cell.IsShared()) << parsers << " parsers, record " << i;
      ASSERT_EQ(cell.View().data(), held) << parsers << " parsers, record " << i;
      ASSERT_EQ(cell.size(), text.size());
    }
  }
}

// Reads through the sheet readers themselves, since the workbook's reader fills each row to the
// headings' width and would hide how many cells were kept.
TEST(SheetBounds, NoCellPastTheHeadingsIsKept) {
  struct Case {
    const char* what;
    std::string archive;
    std::size_t records;  // the headings among them
    // The sheet's own number of the last record, which is more than the count where rows without
    // content are passed over.
    long lastRow;
  };
  std::string farCells = kHeadings;
  // Of rows 2 to 2001, the 1,000 even ones hold an empty far cell and give no record; the 1,000
  // odd ones hold TRUE there and give one, without that cell. With the headings that makes 1,001
  // records, the last of them row 2001.
  for (int i = 2; i < 2002; ++i) {
    const std::string n = std::to_string(i);
    // Empty rows but for a cell in the last column, empty or not.
    farCells += "<row r=\"" + n + "\"><c r=\"XFD" + n + "\"" +
                (i % 2 == 0 ? "/>" : " t=\"b\"><v>1</v></c>") + "</row>";
  }
  // One row element stands for 1,000 rows, 2 to 1001. Its text starts in the third column, past
  // both headings, and fills 16,380 cells of each row.
  const std::string repeatedCells =
      "<table:table-row table:number-rows-repeated=\"1000\"><table:table-cell "
      "table:number-columns-repeated=\"2\"/><table:table-cell table:number-columns-repeated="
      "\"16380\"><text:p>x</text:p></table:table-cell></table:table-row>";
  const std::vector<Case> cases = {
      {"far cells of an xlsx sheet", Xlsx(farCells), 1001, 2001},
      {"repeated cells of an .ods past its headings", Ods(repeatedCells), 1001, 1001},
  };
  for (const Case& c : cases) {
    for (const unsigned parsers : {1u, 4u}) {
      // Declared before the reader made from it, so it is destroyed after it.
      const auto archive = ZipArchive::OpenBytes(c.archive, "book");
      std::unique_ptr<SheetReader> reader;
      if (IsOpenDocumentSpreadsheet(*archive)) {
        reader = std::make_unique<OdsSheetReader>(*archive, parsers);
      } else {
        reader = std::make_unique<XlsxSheetReader>(*archive, parsers);
      }
      const std::vector<SheetRecord> records = SheetRows(*reader);
      ASSERT_EQ(records.size(), c.records) << c.what;
      const std::size_t width = records[0].cells.size();
      for (const SheetRecord& record : records) {
        // At most the width, not exactly it: a row whose content is all past the headings may come
        // shorter.
        ASSERT_LE(record.cells.size(), width) << c.what << ", row " << record.row;
      }
      EXPECT_EQ(records.back().row, c.lastRow) << c.what;
    }
  }
}

// 200 elements, about 5 KB of XML, stand for 200 MiB of spaces. The first alone, with the "a"
// before it, passes the 1 MiB a row may hold.
TEST(SheetBounds, SpacesAreCountedBeforeTheyAreMade) {
  std::string spaces;
  for (int i = 0; i < 200; ++i) spaces += "<text:s text:c=\"1048576\"/>";
  const std::string archive =
      Ods("<table:table-row><table:table-cell><text:p>a" + spaces +
          "</text:p></table:table-cell></table:table-row><table:table-row><table:table-cell>"
          "<text:p>b<text:s text:c=\"3\"/>c</text:p></table:table-cell></table:table-row>");
  const Reading reading = ReadWith(archive, 1);
  ASSERT_EQ(reading.error, "");
  ASSERT_EQ(reading.records.size(), 3u);
  // Too much text marks the record and does not end the reading: `error` is empty and the row
  // after it is read.
  EXPECT_EQ(reading.records[1].fault, "its cells hold more than 1 MiB of text");
  EXPECT_EQ(reading.records[2].fault, "");
  EXPECT_EQ(reading.records[2].cells[0].text, "b   c");
}

TEST(SheetBounds, ARowPastItsLimitIsCutThereAndTheNextIsRead) {
  constexpr std::size_t kChunk = 1024;
  constexpr std::size_t kMostRow = 8 * 1024;
  // The short first cell ends well within the 8 KiB a row may take, so the cut falls in the 1 MiB
  // text of the second. The rest of that text, the blanks and the last cell must then be passed
  // over to find row 4.
  const std::string longRow = "<row r=\"3\">" + InlineCell("long") + "<c t=\"inlineStr\"><is><t>" +
                              std::string(1 << 20, 'x') + "</t></is></c>" +
                              std::string(50 * 1024, ' ') + "<c><v>1</v></c></row>";
  const std::string xml = Sheet(kHeadings + AssetRows(1) + longRow + "<row r=\"4\">" +
                                InlineCell("after") + "</row>" + AssetRows(40));
  // The chunks hold no more than a chunk and a row's most, and the read that passed it.
  TextByteSource bytes(xml);
  XlsxRowsLayout layout;
  SheetChunker chunker(bytes, "sheet", layout, kChunk, kMostRow);
  SheetChunk chunk;
  std::size_t chunks = 0;
  while (chunker.Next(chunk)) {
    ++chunks;
    // At most 1,024 + 8,192 + 65,536 = 74,752 bytes, while the long row alone takes over 1 MiB, so
    // a chunk that held it whole would fail here.
    EXPECT_LE(chunk.xml.size(), kChunk + kMostRow + 65536);
  }
  EXPECT_GT(chunks, 3u);
  // Its row is malformed, and reading goes on after it, whatever the parsers.
  XlsxWorkbook workbook;
  for (const unsigned parsers : {1u, 4u}) {
    // Source, layout and chunker are made anew for each parser count, since one reading runs the
    // source to its end.
    TextByteSource source(xml);
    XlsxRowsLayout rowsLayout;
    SheetChunker rowsChunker(source, "cannot read book: sheet1.xml", rowsLayout, kChunk, kMostRow);
    // Captures the workbook by reference, so the workbook must outlive the rows made here. The
    // width is optional and is handed on as it comes, set or not.
    const auto makeRows = [&](RowQueue& ready, long rowBefore, std::optional<std::size_t> width) {
      return std::unique_ptr<ChunkRows>(
          new XlsxRows(workbook, "book:Register", ready, {true, rowBefore, width}));
    };
    ParallelSheetRows rows(rowsChunker, makeRows, "book:Register", "cannot read book: sheet1.xml",
                           parsers, kChunk);
    std::vector<SheetRecord> records;
    SheetRecord record;
    while (rows.Next(record)) records.push_back(record);
    // The headings, row 2, the cut row 3, row 4 and the 40 asset rows, whose numbers start again
    // at 2.
    ASSERT_EQ(records.size(), 44u) << parsers;
    EXPECT_EQ(records[2].row, 3);
    EXPECT_EQ(records[2].fault, "its XML is longer than 8 KiB, the most read of a row");
    EXPECT_EQ(records[2].cells[0].text, "long");
    EXPECT_EQ(records[3].row, 4);
    EXPECT_EQ(records[3].fault, "");
    EXPECT_EQ(records[3].cells[0].text, "after");
  }
}

// UTF-16LE with its byte order mark, from ASCII.
std::string Utf16(const std::string& ascii) {
  std::string wide = "\xFF\xFE";
  for (const char c : ascii) {
    // Low byte first, so "A" becomes 41 00. This holds only for characters below 0x80.
    wide += c;
    wide += '\0';
  }
  return wide;
}

TEST(SheetBounds, OneReadingWhateverTheParsers) {
  // 17 MiB of letters from a fixed seed, the same on each run. Letters this mixed do not shrink
  // 200 times, so the sheet passes the expansion check and meets the 16 MiB limit on a token; none
  // of them can end the attribute they fill.
  std::string pseudoRandom;
  std::uint32_t seed = 24;
  while (pseudoRandom.size() < (17u << 20)) {
    seed = seed * 1664525 + 1013904223;
    pseudoRandom += static_cast<char>('a' + (seed >> 24) % 26);
  }
  struct Case {
    const char* what;
    std::string archive;
    std::size_t records;
    std::string error;
  };
  // A sheet refused as a whole gives 0 records. A fault found in a row leaves those before it: 4
  // for the headings and three assets, 30,001 for the headings and 30,000.
  const std::vector<Case> cases = {
      {"a sheet that declares ISO-8859-1",
       MakeZip(XlsxWithSheet("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
                             Sheet(kHeadings + "<row>" + InlineCell("caf\xE9") + "</row>"))),
       0,
       "input: cannot read book: xl/worksheets/sheet1.xml: declares the encoding ISO-8859-1, "
       "where workbooks are UTF-8"},
      {"a sheet in UTF-16", MakeZip(XlsxWithSheet(Utf16(Sheet(kHeadings + AssetRows(3))))), 0,
       "input: cannot read book: xl/worksheets/sheet1.xml: is written in UTF-16, where "
       "workbooks are UTF-8"},
      {"an empty sheet", MakeZip(XlsxWithSheet("<worksheet><sheetData/></worksheet>")), 0, ""},
      {"a token past 16 MiB after the headings",
       Xlsx(kHeadings + AssetRows(3) + "<row r=\"5\"><c t=\"inlineStr\" x=\"" + pseudoRandom +
            "\"/></row>"),
       4, "input: cannot read book:Register:5: an XML token longer than 16 MiB"},
      // Found as the sheet is checked, before any row is read.
      {"a zip bomb after the headings", Xlsx(kHeadings + AssetRows(3) + std::string(4 << 20, ' ')),
       0,
       "input: cannot read book: xl/worksheets/sheet1.xml: expands more than 200 times its "
       "compressed size, as no workbook does (a zip bomb?)"},
      {"an XML error in row 30,002 of a sheet of one line",
       Xlsx(kHeadings + AssetRows(30000) + "<row r=\"30002\"><c><v>1</c></row>" + AssetRows(100)),
       30001, "input: cannot read book:Register:30002: not well-formed XML: mismatched tag"},
      {"an XML error between rows", Xlsx(kHeadings + AssetRows(5000) + "</x>"), 5001,
       "input: cannot read book:Register:5002: not well-formed XML: mismatched tag"},
  };
  for (const Case& c : cases) {
    const Reading one = ReadWith(c.archive, 1);
    const Reading four = ReadWith(c.archive, 4);
    EXPECT_EQ(one.error, c.error) << c.what;
    EXPECT_EQ(four.error, one.error) << c.what;
    EXPECT_EQ(one.records.size(), c.records) << c.what;
    // Stops the test if the counts differ, since the loop uses one index for both lists.
    ASSERT_EQ(four.records.size(), one.records.size()) << c.what;
    for (std::size_t i = 0; i < one.records.size(); ++i) {
      ASSERT_EQ(four.records[i].row, one.records[i].row) << c.what;
      ASSERT_EQ(four.records[i].cells.size(), one.records[i].cells.size()) << c.what;
      for (std::size_t k = 0; k < one.records[i].cells.size(); ++k) {
        ASSERT_EQ(four.records[i].cells[k].text, one.records[i].cells[k].text) << c.what;
      }
    }
  }
}

}  // namespace
