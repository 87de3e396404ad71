// SPDX-License-Identifier: GPL-3.0-or-later
// The workbook reader: the fixture workbooks that spreadsheet programs wrote, every kind of cell
// of both formats in crafted workbooks, where rows and cells stand, and the workbooks it refuses
// with a message rather than follow.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "io/io_errors.h"
#include "sheets/workbook_reader.h"
#include "zip_maker.h"

namespace {

using namespace depreciation;
using depreciation::testing::MakeZip;
using depreciation::testing::ZipEntries;
using depreciation::testing::ZipMethod;

// Reads workbooks through WorkbookReader::OpenBytes and compares the records, cell kinds and error
// messages with tables of expected ones. Fixture files come from a folder; the crafted workbooks
// are strings that XlsxEntries and Ods put together and MakeZip packs, so a test can swap a part,
// change a byte or cut the XML short. ReadAll and Refusal serve readings that need only the
// records or only the error, while ReadWith keeps both, to hold one parser's reading against
// several. Tests swap parts by their index in XlsxEntries, so the order there must stay.
constexpr SheetCellKind kText = SheetCellKind::Text;
constexpr SheetCellKind kNumber = SheetCellKind::Number;
constexpr SheetCellKind kDate = SheetCellKind::Date;
constexpr SheetCellKind kOther = SheetCellKind::Other;

// Lets the reader's exceptions through, which Refusal relies on. The reader must outlive the
// records, whose shared strings live in it.
std::vector<SheetRecord> ReadAll(WorkbookReader& reader) {
  std::vector<SheetRecord> records;
  SheetRecord record;
  while (reader.Next(record)) records.push_back(record);
  return records;
}

// The message of the error that opening or reading `archive` ends with; empty when none.
std::string Refusal(const std::string& archive, const WorkbookLimits& limits = {}) {
  try {
    const auto reader = WorkbookReader::OpenBytes(archive, "book", 1, limits);
    // The records are dropped, but the sheet has to be read to its end: a fault in a row comes
    // from Next, after the workbook has opened without one.
    ReadAll(*reader);
  } catch (const UsageError& error) {
    // The word in front tells which exception it was, so the expected messages check the kind of
    // error as well as its text.
    return std::string("usage: ") + error.what();
  } catch (const InputError& error) {
    return std::string("input: ") + error.what();
  } catch (const ResourceError& error) {
    return std::string("resource: ") + error.what();
  }
  return {};
}

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Raw XML for the parts a test varies. Left empty, they make a workbook that opens and has no
// rows.
struct XlsxParts {
  std::string rows;
  std::string sharedStrings;
  // Put inside the <workbookPr> tag right after its name, so it must begin with a space.
  std::string workbookProperties;
  std::string sheetPrologue;  // before <worksheet>
};

// The order is relied on by index: 0 the package's relationships, 1 the workbook, 2 its
// relationships, 3 the sheet, 4 the shared strings, 5 the styles.
ZipEntries XlsxEntries(const XlsxParts& parts) {
  const std::string relationship = "<Relationship Id=\"";
  // The styles give s="0" to s="3" the formats 0, 14 (a built-in date), 164 (dd/mm/yyyy) and 165
  // (an amount, whose [Red] holds a "d" that means no day). The xf under cellStyleXfs must not be
  // counted: with it in front, s="1" would get format 0 and its dates would come out as numbers.
  // The second sheetData holds a row that must not be read.
  return {
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           relationship + "rId1\" Type=\"" + kRelationships +
           "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelationships +
                              "\"><workbookPr" + parts.workbookProperties +
                              "/><sheets><sheet name=\"Register\" sheetId=\"1\" "
                              "r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           relationship + "rId1\" Type=\"" + kRelationships +
           "/worksheet\" Target=\"worksheets/sheet1.xml\"/>" + relationship + "rId2\" Type=\"" +
           kRelationships + "/sharedStrings\" Target=\"/xl/sharedStrings.xml\"/>" + relationship +
           "rId3\" Type=\"" + kRelationships + "/styles\" Target=\"styles.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml", parts.sheetPrologue + "<worksheet xmlns=\"" + kMain +
                                       "\"><sheetData>" + parts.rows +
                                       "</sheetData><sheetData><row><c t=\"inlineStr\"><is><t>"
                                       "after the rows</t></is></c></row></sheetData></worksheet>"},
      {"xl/sharedStrings.xml", "<sst xmlns=\"" + kMain + "\">" + parts.sharedStrings + "</sst>"},
      {"xl/styles.xml",
       "<styleSheet xmlns=\"" + kMain +
           "\"><numFmts><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/><numFmt "
           "numFmtId=\"165\" formatCode=\"#,##0.00 [Red]\"/></numFmts><cellStyleXfs><xf "
           "numFmtId=\"14\"/></cellStyleXfs><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf "
           "numFmtId=\"164\"/><xf numFmtId=\"165\"/></cellXfs></styleSheet>"},
  };
}

std::string Xlsx(const XlsxParts& parts) { return MakeZip(XlsxEntries(parts)); }

// Leaves four elements open, down to the table "Register", for kOdsTail to close. It declares the
// prefixes that the row pieces of the tests use.
const std::string kOdsHead =
    "<office:document-content "
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
    "<office:body><office:spreadsheet><table:table table:name=\"Register\">";
// Adds a second table with a row of text, so a reader that went on past the first would give one
// record too many.
const std::string kOdsTail =
    "</table:table><table:table table:name=\"Second\"><table:table-row><table:table-cell "
    "office:value-type=\"string\"><text:p>not read</text:p></table:table-cell></table:table-row>"
    "</table:table></office:spreadsheet></office:body></office:document-content>";

std::string Ods(const std::string& rows) {
  return MakeZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                  {"content.xml", kOdsHead + rows + kOdsTail}});
}

// A file that cannot be opened gives an empty string rather than an exception, so the caller has
// to check for that.
std::string Fixture(const std::string& name) {
  std::ifstream file(std::filesystem::path(DEPRECIATION_WORKBOOKS) / name, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Eight files from three programs, in both formats, some with dates counted from 1904, must give
// the same records. The one table of expected rows therefore also checks that the date system of
// each file is followed.
TEST(WorkbookReader, FixturesWrittenBySpreadsheetPrograms) {
  struct Row {
    long row;
    std::vector<SheetCell> cells;
  };
  // Rows 1 and 8 give no record, so the numbers start at 2 and jump from 7 to 9. The failed
  // division comes as kOther with the error's text, not as text or a number.
  const std::vector<Row> expected = {
      {2, {{kText, "Asset"}, {kText, "Purchase Date"}, {kText, "Value"}, {kText, "Life"}}},
      {3, {{kText, "Van"}, {kDate, "15/03/2003"}, {kNumber, "10000"}, {kNumber, "5"}}},
      {4, {{kText, "Desk, oak"}, {kDate, "29/02/2004"}, {kNumber, "1234.56"}, {kNumber, "7"}}},
      {5, {{kText, "Lathe"}, {kDate, "01/01/2000"}, {kNumber, "0.005"}, {kNumber, "3"}}},
      {6, {{kText, "Press"}, {kDate, "31/12/1999"}, {kNumber, "20000"}, {kNumber, "4"}}},
      {7, {{kText, "Broken"}, {kDate, "15/03/2003"}, {kOther, "#DIV/0!"}, {kNumber, "5"}}},
      {9, {{kText, "Crane"}, {kDate, "01/07/2010"}, {kNumber, "250000.75"}, {kNumber, "10"}}},
  };
  for (const char* name :
       {"libreoffice.xlsx", "libreoffice.ods", "libreoffice-1904.xlsx", "gnumeric.xlsx",
        "gnumeric.ods", "gnumeric-1904.xlsx", "openpyxl.xlsx", "openpyxl-1904.xlsx"}) {
    const std::string bytes = Fixture(name);
    // Fixture gives an empty string for a missing file; stopping here names the file instead of
    // failing on a zip that is none.
    ASSERT_FALSE(bytes.empty()) << name;
    const auto reader = WorkbookReader::OpenBytes(bytes, name);
    EXPECT_EQ(reader->SheetName(), "Assets") << name;
    const std::vector<SheetRecord> records = ReadAll(*reader);
    ASSERT_EQ(records.size(), expected.size()) << name;
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].row, expected[i].row) << name;
      // One cell more than the expected rows list; the fifth is not compared.
      ASSERT_EQ(records[i].cells.size(), 5u) << name << " row " << records[i].row;
      for (std::size_t column = 0; column < expected[i].cells.size(); ++column) {
        EXPECT_EQ(records[i].cells[column].kind, expected[i].cells[column].kind)
            << name << " row " << records[i].row << " column " << column;
        EXPECT_EQ(records[i].cells[column].text, expected[i].cells[column].text)
            << name << " row " << records[i].row << " column " << column;
      }
    }
  }
}

// Puts each cell in a row of its own under one heading. Case i stands in sheet row i + 2 and is
// record i + 1, as row 1 and record 0 are the heading.
TEST(WorkbookReader, XlsxCells) {
  struct Case {
    const char* what;
    std::string cell;  // the <c> element, without its reference
    SheetCellKind kind;
    std::string text;
  };
  // What a number means hangs on its style: 37695.5 with s="1" is 15/03/2003, its half day
  // dropped, while 37695 with the amount format, or with a style the workbook lacks, stays a
  // number. Serials 60 and 0.25 have a date format but no date to show, so they come as kOther
  // with a text that says why.
  const std::vector<Case> cases = {
      {"a shared string", "<c t=\"s\"><v>0</v></c>", kText, "plain"},
      {"rich-text runs", "<c t=\"s\"><v>1</v></c>", kText, "Rich text"},
      {"a phonetic guide left out", "<c t=\"s\"><v>2</v></c>", kText, "\xE6\x9D\xB1"},
      {"escaped characters", "<c t=\"s\"><v>3</v></c>", kText, "line\r\ntwo _x0041_"},
      {"an inline string", "<c t=\"inlineStr\"><is><t>inline</t></is></c>", kText, "inline"},
      {"inline runs",
       "<c t=\"inlineStr\"><is><r><t>a</t></r><r><t xml:space=\"preserve\"> b</t>"
       "</r></is></c>",
       kText, "a b"},
      {"a formula's text", "<c t=\"str\"><f>A1</f><v>result</v></c>", kText, "result"},
      {"a number written long", "<c><v>1234.5599999999999</v></c>", kNumber, "1234.56"},
      {"a number in exponent form", "<c t=\"n\"><v>1e+16</v></c>", kNumber, "10000000000000000"},
      {"a formula's saved number", "<c><f>1+1</f><v>2</v></c>", kNumber, "2"},
      {"a formula with no saved value", "<c><f>1+1</f></c>", kOther,
       "a formula without a saved value"},
      {"a built-in date format", "<c s=\"1\"><v>37695.5</v></c>", kDate, "15/03/2003"},
      {"a custom date format", "<c s=\"2\"><v>1</v></c>", kDate, "01/01/1900"},
      {"an amount format", "<c s=\"3\"><v>37695</v></c>", kNumber, "37695"},
      {"a style the workbook does not have", "<c s=\"99\"><v>37695</v></c>", kNumber, "37695"},
      {"the false leap day", "<c s=\"1\"><v>60</v></c>", kOther,
       "the date serial 60 (29/02/1900, a day the 1900 date system counts that never was)"},
      {"a time of day", "<c s=\"1\"><v>0.25</v></c>", kOther,
       "the date serial 0.25 (before 01/01/1900)"},
      {"an error value", "<c t=\"e\"><f>NA()</f><v>#N/A</v></c>", kOther, "#N/A"},
      {"a boolean", "<c t=\"b\"><v>1</v></c>", kOther, "TRUE"},
      {"a date cell", "<c t=\"d\"><v>2003-03-15T00:00:00</v></c>", kDate, "15/03/2003"},
      {"a number that is none", "<c><v>12a</v></c>", kOther, "the number \"12a\""},
  };
  XlsxParts parts;
  // The cases name these by position, 0 to 3, so their order matters. In the last one _x005F_
  // stands for an underscore, and the x0041_ after it is plain text: the result is "_x0041_", not
  // "A".
  parts.sharedStrings =
      "<si><t>plain</t></si>"
      "<si><r><rPr><b/></rPr><t>Rich</t></r><r><t xml:space=\"preserve\"> text</t></r></si>"
      "<si><t>\xE6\x9D\xB1</t><rPh sb=\"0\" eb=\"1\"><t>TOU</t></rPh></si>"
      "<si><t>line_x000D__x000A_two _x005F_x0041_</t></si>";
  // A heading in column A only, so the records are one cell wide.
  parts.rows = "<row r=\"1\"><c t=\"inlineStr\"><is><t>heading</t></is></c></row>";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::string cell = cases[i].cell;
    // Position 2 is right after "<c", so the first case becomes <c r="A2" t="s">. Each case must
    // therefore begin with "<c".
    cell.insert(2, " r=\"A" + std::to_string(i + 2) + "\"");
    parts.rows += "<row r=\"" + std::to_string(i + 2) + "\">" + cell + "</row>";
  }
  const std::string archive = Xlsx(parts);
  const auto reader = WorkbookReader::OpenBytes(archive, "book.xlsx");
  EXPECT_EQ(reader->SheetName(), "Register");
  const std::vector<SheetRecord> records = ReadAll(*reader);
  ASSERT_EQ(records.size(), cases.size() + 1);  // not the row after the sheet's rows
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const SheetRecord& record = records[i + 1];
    EXPECT_EQ(record.row, static_cast<long>(i + 2)) << cases[i].what;
    ASSERT_EQ(record.cells.size(), 1u) << cases[i].what;
    EXPECT_EQ(record.cells[0].kind, cases[i].kind) << cases[i].what;
    EXPECT_EQ(record.cells[0].text, cases[i].text) << cases[i].what;
  }

  // The same style now counts from 01/01/1904, so the serial 0 is that day. The -1 beside it would
  // be a day earlier, but it stands past the single heading and is cut.
  parts.workbookProperties = " date1904=\"1\"";
  parts.rows =
      "<row><c><v>0</v></c></row><row><c s=\"1\"><v>0</v></c><c s=\"1\"><v>-1</v></c>"
      "</row>";
  const std::string archive1904 = Xlsx(parts);
  const auto reader1904 = WorkbookReader::OpenBytes(archive1904, "book.xlsx");
  const std::vector<SheetRecord> records1904 = ReadAll(*reader1904);
  ASSERT_EQ(records1904.size(), 2u);
  EXPECT_EQ(records1904[1].cells[0].text, "01/01/1904");
  EXPECT_EQ(records1904[1].cells.size(), 1u) << "cut to the headings' width";
}

TEST(WorkbookReader, WhereXlsxRowsAndCellsStand) {
  XlsxParts parts;
  // Rows 2 and 3 hold only empty cells, one styled and one an empty string, and give no record, so
  // row 4 has the headings. They reach to column D, with C empty, which makes the width 4.
  parts.rows =
      "<row r=\"2\"/><row r=\"3\"><c r=\"A3\" s=\"1\"/><c r=\"B3\" t=\"inlineStr\"><is><t></t>"
      "</is></c></row>"  // empty rows
      "<row r=\"4\"><c t=\"inlineStr\"><is><t>a</t></is></c><c t=\"inlineStr\"><is><t>b</t></is>"
      "</c><c/><c t=\"inlineStr\"><is><t>d</t></is></c></row>"
      "<row><c r=\"C5\"><v>3</v></c><c><v>4</v></c><c><v>5</v></c></row>"
      "<row r=\"9\"><c r=\"B9\"><v>2</v></c></row>";
  const std::string archive = Xlsx(parts);
  const auto reader = WorkbookReader::OpenBytes(archive, "book.xlsx");
  const std::vector<SheetRecord> records = ReadAll(*reader);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].row, 4);
  EXPECT_EQ(records[0].cells.size(), 4u);
  EXPECT_EQ(records[1].row, 5);  // a row without its number follows the one before
  // The cells stand in C, D and E; the 5 in E is past the four headings and is dropped, while A
  // and B are filled with empty cells.
  ASSERT_EQ(records[1].cells.size(), 4u);
  EXPECT_EQ(records[1].cells[0].text, "");
  EXPECT_EQ(records[1].cells[2].text, "3");
  EXPECT_EQ(records[1].cells[3].text, "4");  // a cell without its reference follows
  EXPECT_EQ(records[2].row, 9);
  EXPECT_EQ(records[2].cells[1].text, "2");
  EXPECT_EQ(records[2].cells[3].text, "");  // filled to the headings' width
}

TEST(WorkbookReader, OpenDocumentCells) {
  // The shown text of cells whose value is in an attribute. An "x" in a result would mean that the
  // reader took the shown text instead.
  const std::string paragraph = "<text:p>x</text:p>";
  struct Case {
    const char* what;
    std::string cell;
    SheetCellKind kind;
    std::string text;
  };
  // Paragraphs are joined by a line feed, and text:s without a count is one space. Typed cells are
  // read from their attributes: the currency shows 1.234,50 and reads 1234.5. The text #DIV/0!
  // alone makes no error value: it is one with the calcext type "error", or with a formula whose
  // string value is that text, and stays text in a plain string cell.
  const std::vector<Case> cases = {
      {"paragraphs, spaces, tabs and line breaks",
       "<table:table-cell office:value-type=\"string\"><text:p>a<text:s text:c=\"3\"/>b<text:tab/>"
       "<text:span>c</text:span></text:p><text:p>d<text:line-break/>e<text:s/></text:p>"
       "</table:table-cell>",
       kText, "a   b\tc\nd\ne "},
      {"a note left out",
       "<table:table-cell><office:annotation><text:p>note</text:p></office:annotation>"
       "<text:p>shown</text:p></table:table-cell>",
       kText, "shown"},
      {"a number written long",
       "<table:table-cell office:value-type=\"float\" office:value=\"0.0049999999999999999999\">"
       "<text:p>0</text:p></table:table-cell>",
       kNumber, "0.005"},
      {"a currency",
       "<table:table-cell office:value-type=\"currency\" office:currency=\"EUR\" "
       "office:value=\"1234.5\"><text:p>1.234,50 \xE2\x82\xAC</text:p></table:table-cell>",
       kNumber, "1234.5"},
      {"a percentage",
       "<table:table-cell office:value-type=\"percentage\" office:value=\"0.05\"><text:p>5%"
       "</text:p></table:table-cell>",
       kNumber, "0.05"},
      {"a date before 1000",
       "<table:table-cell office:value-type=\"date\" office:date-value=\"0573-08-10\">" +
           paragraph + "</table:table-cell>",
       kDate, "10/08/0573"},
      {"a date with a time",
       "<table:table-cell office:value-type=\"date\" office:date-value=\"2003-03-15T18:30:00\">" +
           paragraph + "</table:table-cell>",
       kDate, "15/03/2003"},
      {"a date before year 1",
       "<table:table-cell office:value-type=\"date\" office:date-value=\"-0044-03-15\">" +
           paragraph + "</table:table-cell>",
       kOther, "the date \"-0044-03-15\""},
      {"a boolean",
       "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"false\">"
       "<text:p>FALSCH</text:p></table:table-cell>",
       kOther, "FALSE"},
      {"a time",
       "<table:table-cell office:value-type=\"time\" office:time-value=\"PT12H\">" + paragraph +
           "</table:table-cell>",
       kOther, "the time \"PT12H\""},
      {"LibreOffice's error value",
       "<table:table-cell table:formula=\"of:=1/0\" office:value-type=\"string\" "
       "office:string-value=\"\" calcext:value-type=\"error\"><text:p>#DIV/0!</text:p>"
       "</table:table-cell>",
       kOther, "#DIV/0!"},
      {"Gnumeric's error value",
       "<table:table-cell table:formula=\"of:=1/0\" office:value-type=\"string\" "
       "office:string-value=\"#DIV/0!\"><text:p>#DIV/0!</text:p></table:table-cell>",
       kOther, "#DIV/0!"},
      {"an error value typed as text",
       "<table:table-cell office:value-type=\"string\"><text:p>#DIV/0!</text:p>"
       "</table:table-cell>",
       kText, "#DIV/0!"},
  };
  // One heading in row 1, so case i stands in row i + 2, as in the xlsx test.
  std::string rows =
      "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>h"
      "</text:p></table:table-cell></table:table-row>";
  for (const Case& c : cases) rows += "<table:table-row>" + c.cell + "</table:table-row>";
  const std::string archive = Ods(rows);
  const auto reader = WorkbookReader::OpenBytes(archive, "book.ods");
  const std::vector<SheetRecord> records = ReadAll(*reader);
  EXPECT_EQ(reader->SheetName(), "Register");
  ASSERT_EQ(records.size(), cases.size() + 1);  // the second table is not read
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(records[i + 1].row, static_cast<long>(i + 2)) << cases[i].what;
    EXPECT_EQ(records[i + 1].cells[0].kind, cases[i].kind) << cases[i].what;
    EXPECT_EQ(records[i + 1].cells[0].text, cases[i].text) << cases[i].what;
  }
}

// Rows and cells written once with a repeat count must come out as if written each time, and empty
// ones must neither give records nor widen the headings, though they fill the sheet to its last
// row and column.
TEST(WorkbookReader, OpenDocumentRepeatsCountAsTheRowsAndCellsTheyStandFor) {
  // Has a value and no paragraph, so the "7" expected below can only come from the attribute.
  const std::string cell = "<table:table-cell office:value-type=\"float\" office:value=\"7\"/>";
  // Rows 1 and 2 are empty, row 3 has the headings inside table-header-rows, rows 4 to 6 hold a 7
  // in column D, and the last element covers rows 7 to 1048576, the sheet's end. In the middle
  // rows 2 empty cells, 1 covered, 1 value and 16,380 empty ones make the full 16,384 columns; the
  // covered cell counts as a column, else the 7 would stand in C.
  const std::string rows =
      "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
      "table:number-columns-repeated=\"16384\"/></table:table-row>"
      "<table:table-header-rows><table:table-row><table:table-cell table:number-columns-"
      "repeated=\"4\" office:value-type=\"string\"><text:p>h</text:p></table:table-cell>"
      "</table:table-row></table:table-header-rows>"
      "<table:table-row table:number-rows-repeated=\"3\"><table:table-cell "
      "table:number-columns-repeated=\"2\"/><table:covered-table-cell/>" +
      cell + "<table:table-cell table:number-columns-repeated=\"16380\"/></table:table-row>" +
      "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell/>"
      "</table:table-row>";
  const std::string archive = Ods(rows);
  const auto reader = WorkbookReader::OpenBytes(archive, "book.ods");
  const std::vector<SheetRecord> records = ReadAll(*reader);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].row, 3);
  EXPECT_EQ(records[0].cells.size(), 4u);
  for (std::size_t i = 1; i < 4; ++i) {
    // Each of the three repeated rows has a record of its own: i = 1, 2, 3 are rows 4, 5, 6.
    EXPECT_EQ(records[i].row, static_cast<long>(i + 3));
    ASSERT_EQ(records[i].cells.size(), 4u);
    EXPECT_EQ(records[i].cells[2].text, "");
    EXPECT_EQ(records[i].cells[3].text, "7");
  }
}

// Two cells of 600 KiB each stay under 1 MiB alone and pass it together, which shows that the
// limit is on the row's text, not on a cell's.
TEST(WorkbookReader, ARowWithTooMuchTextIsMalformedAndReadingGoesOn) {
  XlsxParts parts;
  std::string longText;
  std::uint32_t seed = 7;
  // Letters from a fixed seed shrink little when deflated, so the sheet is not refused for
  // expanding too much before its row is looked at. The seed's overflow wraps, as unsigned
  // arithmetic does.
  while (longText.size() < 600 * 1024) {
    seed = seed * 1664525 + 1013904223;
    longText += static_cast<char>('a' + (seed >> 24) % 26);
  }
  parts.rows =
      "<row><c t=\"inlineStr\"><is><t>h</t></is></c></row><row><c t=\"inlineStr\"><is>"
      "<t>" +
      longText + "</t></is></c><c t=\"inlineStr\"><is><t>" + longText +
      "</t></is></c></row><row><c><v>1</v></c></row>";
  const std::string archive = Xlsx(parts);
  const auto reader = WorkbookReader::OpenBytes(archive, "book.xlsx");
  const std::vector<SheetRecord> records = ReadAll(*reader);
  // The row that is too long still has its record, with the fault in it, and the row after it is
  // read as usual.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].fault, "its cells hold more than 1 MiB of text");
  EXPECT_EQ(records[2].fault, "");
  EXPECT_EQ(records[2].cells[0].text, "1");
}

// The records read with `parsers`, and the message of the error they end with (empty if none).
struct Reading {
  std::unique_ptr<WorkbookReader> reader;  // the shared strings the records name live in it
  std::vector<SheetRecord> records;
  std::string error;
};

Reading ReadWith(const std::string& archive, unsigned parsers, const WorkbookLimits& limits = {}) {
  Reading reading;
  try {
    reading.reader = WorkbookReader::OpenBytes(archive, "book", parsers, limits);
    SheetRecord record;
    while (reading.reader->Next(record)) reading.records.push_back(record);
  } catch (const InputError& error) {
    // No prefix for this kind, unlike the other two: tests that expect an InputError compare the
    // bare message, and RefusedWithAMessage puts the prefix back.
    reading.error = error.what();
  } catch (const UsageError& error) {
    reading.error = std::string("usage: ") + error.what();
  } catch (const ResourceError& error) {
    reading.error = std::string("resource: ") + error.what();
  }
  return reading;
}

// Compares row numbers, faults, kinds and texts, but not the errors, which the callers check. A
// failed ASSERT leaves only this function, so the calling test goes on.
void ExpectSameRecords(const Reading& one, const Reading& several, const std::string& what) {
  // Must hold before the loop, which uses one index for both lists.
  ASSERT_EQ(one.records.size(), several.records.size()) << what;
  for (std::size_t i = 0; i < one.records.size(); ++i) {
    EXPECT_EQ(one.records[i].row, several.records[i].row) << what << " record " << i;
    EXPECT_EQ(one.records[i].fault, several.records[i].fault) << what << " record " << i;
    ASSERT_EQ(one.records[i].cells.size(), several.records[i].cells.size()) << what;
    for (std::size_t k = 0; k < one.records[i].cells.size(); ++k) {
      EXPECT_EQ(one.records[i].cells[k].kind, several.records[i].cells[k].kind) << what;
      EXPECT_EQ(one.records[i].cells[k].text, several.records[i].cells[k].text) << what;
    }
  }
}

TEST(WorkbookReader, SeveralParsersReadWhatOneReads) {
  // Rows of every kind, some numbered and some not, with gaps, empty rows, comments, CDATA and
  // processing instructions between and inside them, over many chunks.
  XlsxParts parts;
  parts.sharedStrings = "<si><t>shared</t></si><si><r><t>ri</t></r><r><t>ch</t></r></si>";
  parts.rows = R"(<row><c t="inlineStr"><is><t>h1</t></is></c><c t="inlineStr"><is><t>h2</t>)"
               R"(</is></c><c t="inlineStr"><is><t>h3</t></is></c></row>)"
               "\n";
  for (int i = 0; i < 12000; ++i) {
    const std::string number = std::to_string(i + 3);
    // Rows with i % 7 == 3 carry no number and take it from the row before: i = 3 comes after row
    // 5, so it is row 6.
    const bool numbered = i % 7 != 3;
    parts.rows += numbered ? "<row r=\"" + number + "\" spans=\"1:3\">" : "<row>";
    // Row tags in a comment and in a processing instruction are no rows. A split of the sheet that
    // looked only for the letters of <row or </row> would cut it here.
    if (i % 500 == 0) parts.rows += "<!-- <row r=\"1\"> --><?pi </row>?>";
    // The first cell takes the shared strings 0 and 1 in turn, the second a date serial from 30000
    // on. The third has row tags inside CDATA, which are text and must come out as such.
    parts.rows += "<c t=\"s\"><v>" + std::to_string(i % 2) + "</v></c><c s=\"1\"><v>" +
                  std::to_string(30000 + i) + "</v></c><c t=\"inlineStr\"><is><t><![CDATA[" +
                  "a </row> <row r=\"9\">" + "]]>" + number + "</t></is></c></row>\n";
    // An empty row with a number far ahead. At i = 3600 the next row has no number (3601 % 7 is
    // 3), so one parser and four must agree on how to count on from here.
    if (i % 900 == 0) parts.rows += "<row r=\"" + std::to_string(i + 100000) + "\"/>";
    if (i % 1000 == 999) parts.rows += "<row><c t=\"inlineStr\"><is><t></t></is></c></row>";
  }
  const std::string archive = Xlsx(parts);
  ASSERT_GT(archive.size(), 0u);
  const Reading one = ReadWith(archive, 1);
  EXPECT_EQ(one.error, "");
  // The headings and the 12,000 rows with cells make at least 12,001.
  EXPECT_GT(one.records.size(), 12000u);
  ExpectSameRecords(one, ReadWith(archive, 4), "a long sheet");

  struct Case {
    const char* what;
    std::string rows;
  };
  // 4,000 good rows, so that a fault put after them lies far from the start of the sheet.
  std::string longRows;
  for (int i = 0; i < 4000; ++i) {
    longRows += "<row r=\"" + std::to_string(i + 1) +
                "\"><c t=\"inlineStr\"><is><t>"
                "some text to fill the chunks</t></is></c></row>\n";
  }
  // Two of them have 4,000 more rows after the fault. Another parser may have read some of those
  // by the time it is found, and they must not be handed on.
  const std::vector<Case> failures = {
      {"a tag that does not close", longRows + "<row r=\"5000\"><c><v>1</v></row>" + longRows},
      {"a cell past the last column", longRows + "<row r=\"5000\"><c r=\"XFE1\"/></row>"},
      {"an entity nothing declares", longRows + "<row><c><v>&a;</v></c></row>" + longRows},
  };
  for (const Case& c : failures) {
    XlsxParts failing;
    failing.rows = c.rows;
    const std::string broken = Xlsx(failing);
    const Reading sequential = ReadWith(broken, 1);
    const Reading parallel = ReadWith(broken, 4);
    // Only asks that there be an error; what it says is checked by comparing the readings with
    // each other.
    EXPECT_NE(sequential.error, "") << c.what;
    EXPECT_EQ(parallel.error, sequential.error) << c.what;
    ExpectSameRecords(sequential, parallel, c.what);
  }

  // Cut short inside the rows: the rows before, then an error, whichever reads.
  ZipEntries cutShort = XlsxEntries({});
  // Part 3 is the sheet. Its XML ends after the last whole row, with sheetData and worksheet left
  // open.
  cutShort[3].second = "<worksheet><sheetData>" + longRows;
  const Reading sequential = ReadWith(MakeZip(cutShort), 1);
  const Reading parallel = ReadWith(MakeZip(cutShort), 4);
  ExpectSameRecords(sequential, parallel, "cut short");
  // The sheet ends after row 4000, so the error names 4001, the row that would come next.
  EXPECT_EQ(parallel.error,
            "cannot read book:Register:4001: not well-formed XML: no element found");
  EXPECT_EQ(sequential.error, parallel.error);
}

// Small limits in place of the program's, so that a small archive shows each refusal; the
// crafted workbook of XlsxEntries is within all of them.
WorkbookLimits SmallLimits() {
  WorkbookLimits limits;
  limits.zip.entries = 20;
  limits.zip.directoryBytes = 96 * 1024;  // libzip's first read is the archive's last 64 KiB
  limits.zip.ratioFreeBytes = 4 * 1024;
  limits.sheetBytes = 64 * 1024;
  limits.partBytes = 4 * 1024;
  limits.stylesBytes = 4 * 1024;
  limits.sharedStringPartBytes = 64 * 1024;
  limits.sharedStringBytes = 1024;
  limits.sheets = 3;
  limits.relationships = 5;
  // The crafted styles have exactly 4 cell formats and 2 number formats and must still be read, so
  // a limit is the most allowed, not the first refused. It also means that the xf under
  // cellStyleXfs is not counted here.
  limits.cellFormats = 4;
  limits.numberFormats = 2;
  limits.xml.tokenBytes = 4 * 1024;
  return limits;
}

// `text` with its first `from` made `to`, the rest of the archive as it was.
std::string Changed(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  // Without this an edit to the crafted parts could leave the archive unchanged, and the test
  // would fail far from the cause.
  if (at == std::string::npos) throw std::runtime_error("no " + from);
  // In an archive `to` has to be as long as `from`, since the zip headers hold sizes and offsets
  // that are not changed with it.
  return text.replace(at, from.size(), to);
}

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Each case is read by one parser and by three, and both must end with the same message. The table
// gives only how a message begins, so a case may leave out its end.
TEST(WorkbookReader, RefusedWithAMessage) {
  const auto sheetWith = [](const std::string& rows, const std::string& prologue = "") {
    XlsxParts parts;
    parts.rows = rows;
    parts.sheetPrologue = prologue;
    return Xlsx(parts);
  };
  // `part` is an index into the list XlsxEntries returns: 1 the workbook, 2 its relationships, 4
  // the shared strings, 5 the styles.
  const auto entriesWith = [](std::size_t part, const std::string& xml) {
    ZipEntries entries = XlsxEntries({});
    entries[part].second = xml;
    return entries;
  };
  // Starts from the small limits, so a case raises only those that would strike before the one it
  // means to show.
  const auto limitsWith = [](auto change) {
    WorkbookLimits limits = SmallLimits();
    change(limits);
    return limits;
  };
  const std::string relationship = "<Relationship Id=\"rId";
  // The sheet's rId1 now leads to no part.
  ZipEntries noWorksheet = entriesWith(2, "<Relationships/>");
  ZipEntries document = entriesWith(1, "<document xmlns=\"" + kMain + "\"/>");
  // &b; would expand to four times eight letters. The refusal expected is for the declaration
  // itself, whatever its entities would expand to.
  ZipEntries entityInStrings = entriesWith(
      4,
      "<!DOCTYPE sst [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><sst><si><t>&b;</t>"
      "</si></sst>");
  // More entries than the limit, also when a false end record in the archive's comment says
  // there are 5: the count is libzip's own, of the directory it read.
  ZipEntries manyEntries = XlsxEntries({});
  // 24 and the six of the workbook make 30, the number the message must give.
  for (int i = 0; i < 24; ++i) manyEntries.emplace_back(std::to_string(i) + ".txt", "");
  std::string falseEnd = MakeZip(manyEntries);
  falseEnd[falseEnd.size() - 2] = 22;  // the comment's length, in the real end record
  // 12 + 10 = 22 bytes, the size of an end record and the comment length set above. To the real
  // record this is a comment; to a search from the end of the file it is the first record met, and
  // it says 5 entries.
  falseEnd += std::string("PK\x05\x06\0\0\0\0\x05\0\x05\0", 12) + std::string(10, '\0');
  // A zip64 end record that claims 2,000,005 entries for a directory of 6: refused before libzip
  // makes room for them.
  std::string zip64 = MakeZip(XlsxEntries({}));
  {
    // Writes a number in so many bytes, lowest first, as zip records hold them: little(45, 2)
    // gives 2D 00.
    const auto little = [](std::uint64_t value, int bytes) {
      std::string text;
      for (int i = 0; i < bytes; ++i) text += static_cast<char>((value >> (8 * i)) & 0xFF);
      return text;
    };
    // An end record without a comment is 22 bytes and stands last, so this is where it starts.
    const std::size_t end = zip64.size() - 22;
    const std::string directory = zip64.substr(end + 12, 8);  // its size and offset, 4 bytes each
    // Takes only the low two of the four bytes, which is enough while the archive is under 64 KiB.
    // The cast to unsigned char keeps a byte above 7F from becoming negative.
    const std::uint64_t size = static_cast<unsigned char>(directory[0]) |
                               static_cast<std::uint64_t>(static_cast<unsigned char>(directory[1]))
                                   << 8;
    const std::uint64_t offset =
        static_cast<unsigned char>(directory[4]) |
        static_cast<std::uint64_t>(static_cast<unsigned char>(directory[5])) << 8;
    // 44 is the record's size without its first 12 bytes, the signature and this field. After the
    // two version numbers, one 8-byte zero fills both 4-byte disk numbers; then come the two entry
    // counts and the directory's true size and offset.
    const std::string record = "PK\x06\x06" + little(44, 8) + little(45, 2) + little(45, 2) +
                               little(0, 8) + little(2000005, 8) + little(2000005, 8) +
                               little(size, 8) + little(offset, 8);
    // Holds the offset of the zip64 record, which is put where the old end record began, hence
    // `end`.
    const std::string locator = "PK\x06\x07" + little(0, 4) + little(end, 8) + little(1, 4);
    std::string last = zip64.substr(end);
    // Bytes 8 to 11 are the two 16-bit entry counts. FFFF in them says that the real count is in
    // the zip64 record.
    last.replace(8, 4, "\xFF\xFF\xFF\xFF");
    // The locator has to stand right before the end record, where zip readers look for it.
    zip64 = zip64.substr(0, end) + record + locator + last;
  }
  // A directory larger than its limit: entries with long names.
  ZipEntries longNames = XlsxEntries({});
  // Ten names of 10,001 bytes pass the 96 KiB (98,304 bytes) of the directory limit, while 16
  // entries stay under the limit of 20, so it is the size that is refused.
  for (int i = 0; i < 10; ++i)
    longNames.emplace_back(std::to_string(i) + std::string(10000, 'n'), "");
  // Two entries of one name, which libzip cannot make: a name changed in place.
  ZipEntries twice = XlsxEntries({});
  twice.emplace_back("xl/styles.xmm", "<x/>");
  // Changed twice because a zip holds each name twice, in the entry's own header and in the
  // directory. The new name is as long as the old, so the offsets still fit.
  const std::string duplicate = Changed(Changed(MakeZip(twice), "xl/styles.xmm", "xl/styles.xml"),
                                        "xl/styles.xmm", "xl/styles.xml");
  // A zip bomb: 256 KiB of blanks inside the sheet's rows, a few hundred bytes compressed.
  const std::string bomb = sheetWith(std::string(256 << 10, ' '));
  // A sheet past its size: rows that compress as text does.
  std::string text;
  std::uint32_t seed = 1;
  // 70 KiB, more than the 64 KiB a sheet may have here. The same letters serve below for the
  // shared strings and for the overlong token.
  while (text.size() < 70 * 1024) {
    seed = seed * 1664525 + 1013904223;
    text += static_cast<char>('a' + (seed >> 24) % 26);
  }
  ZipEntries largeSheet = XlsxEntries({});
  largeSheet[3].second =
      "<worksheet><sheetData><row><c><v>" + text + "</v></c></row>" + "</sheetData></worksheet>";
  // A shared-string table past its limit: 40 strings of 30 bytes.
  XlsxParts manyStrings;
  // 40 times 30 is 1,200 bytes, past the limit of 1,024. The strings are all alike, so each entry
  // counts, also one that repeats another.
  manyStrings.sharedStrings = Repeated("<si><t>" + text.substr(0, 30) + "</t></si>", 40);
  const std::string workbookHead =
      "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelationships + "\"><sheets>";
  const std::string aSheet = "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>";
  struct Case {
    const char* what;
    std::string archive;
    std::string message;
    // Stands last so that a case can leave it out and get the small limits.
    WorkbookLimits limits = SmallLimits();
  };
  // The size in the workbook part's message is added up from its pieces: 9 bytes for </sheets>,
  // 5,000 blanks and 11 for </workbook>. The cell past the last column is XFE because XFD is the
  // last, and the OpenDocument row past the last comes after one element that stands for all
  // 1,048,576.
  const std::vector<Case> cases = {
      {"too many entries", MakeZip(manyEntries),
       "resource: cannot read book: a zip archive of 30 entries, more than the 20 this program "
       "reads of one"},
      {"too many entries, and a false end record that says 5", falseEnd,
       "resource: cannot read book: a zip archive of 30 entries, more than the 20 this program "
       "reads of one"},
      {"a zip64 end record that claims too many", zip64,
       "resource: cannot read book: a zip archive of 2000005 entries, more than the 20 this "
       "program "
       "reads of one"},
      {"a directory past its limit", MakeZip(longNames),
       "resource: cannot read book: a zip archive whose directory takes more than 96 KiB to read, "
       "the most this program reads of one (20 entries at most)"},
      {"two entries of one name", duplicate,
       "input: cannot read book: a zip archive that holds two entries of the same name"},
      {"not a zip archive", "Asset,Value\n", "input: cannot read book: not a zip archive"},
      {"a zip archive of something else", MakeZip({{"notes.txt", "hello"}}),
       "input: cannot read book: a zip archive that holds no xlsx or OpenDocument spreadsheet"},
      {"an OpenDocument text",
       MakeZip({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "<x/>"}}),
       "input: cannot read book: a zip archive that holds no xlsx or OpenDocument spreadsheet"},
      {"a document that is not a workbook", MakeZip(document),
       "input: cannot read book: an Office Open XML document that is not a workbook"},
      {"a workbook without a worksheet", MakeZip(noWorksheet),
       "input: cannot read book: the workbook has no worksheet"},
      {"entities in the shared strings", MakeZip(entityInStrings),
       "input: cannot read book: xl/sharedStrings.xml: holds a document type declaration"},
      {"entities in the sheet",
       sheetWith("<row><c><v>&a;</v></c></row>",
                 "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"1\">]>"),
       "input: cannot read book: xl/worksheets/sheet1.xml: holds a document type declaration"},
      {"XML that is not well-formed", sheetWith("<row><c><v>1</c></row>"),
       "input: cannot read book:Register:1: not well-formed XML: mismatched tag"},
      {"a zip bomb", bomb,
       "input: cannot read book: xl/worksheets/sheet1.xml: expands more than 200 times its "
       "compressed size",
       limitsWith([](WorkbookLimits& limits) {
         // Raised so that the 256 KiB of blanks are within the sheet's size and the refusal is for
         // how far they expand.
         limits.sheetBytes = 1 << 20;
         limits.xml.tokenBytes = 1 << 20;  // expat holds the blanks as it holds a token
       })},
      {"a sheet past its size", MakeZip(largeSheet),
       "input: cannot read book: xl/worksheets/sheet1.xml: " +
           std::to_string(largeSheet[3].second.size()) +
           " bytes expanded, more than the 64 KiB this program reads of it"},
      {"a workbook part past its size",
       MakeZip(entriesWith(
           1, workbookHead + aSheet + "</sheets>" + std::string(5000, ' ') + "</workbook>")),
       "input: cannot read book: xl/workbook.xml: " +
           std::to_string(workbookHead.size() + aSheet.size() + 9 + 5000 + 11) +
           " bytes expanded, more than the 4 KiB this program reads of it"},
      {"too many sheets",
       MakeZip(entriesWith(1, workbookHead + Repeated(aSheet, 4) + "</sheets></workbook>")),
       "input: cannot read book: xl/workbook.xml: more than 3 sheets, the most this program reads "
       "of a workbook"},
      {"too many relationships",
       MakeZip(entriesWith(2, "<Relationships>" +
                                  Repeated(relationship + "9\" Type=\"t\" Target=\"x\"/>", 6) +
                                  "</Relationships>")),
       "input: cannot read book: xl/_rels/workbook.xml.rels: more than 5 relationships, the most "
       "this program reads of a workbook"},
      {"too many cell formats",
       MakeZip(entriesWith(5, "<styleSheet><cellXfs>" + Repeated("<xf numFmtId=\"14\"/>", 5) +
                                  "</cellXfs></styleSheet>")),
       "input: cannot read book: xl/styles.xml: more than 4 cell formats, the most this program "
       "reads of a workbook"},
      {"too many number formats",
       MakeZip(entriesWith(5, "<styleSheet><numFmts>" +
                                  Repeated("<numFmt numFmtId=\"164\" formatCode=\"0\"/>", 3) +
                                  "</numFmts></styleSheet>")),
       "input: cannot read book: xl/styles.xml: more than 2 number formats, the most this "
       "program reads of a workbook"},
      {"too many shared strings", Xlsx(manyStrings),
       "input: cannot read book: xl/sharedStrings.xml: the shared-string table holds more than "
       "1 KiB of text, the most this program holds"},
      {"an XML token past its limit",
       MakeZip(entriesWith(4, "<sst><si><t a=\"" + text + "\">x</t></si></sst>")),
       "input: cannot read book: xl/sharedStrings.xml:1: an XML token longer than 4 KiB",
       limitsWith([](WorkbookLimits& limits) { limits.sharedStringPartBytes = 1 << 20; })},
      {"a cell past the last column", sheetWith("<row r=\"7\"><c r=\"XFE7\"><v>1</v></c></row>"),
       "input: cannot read book:Register:7: cell reference \"XFE7\" is not one a sheet has"},
      {"a row past the last", sheetWith("<row r=\"1048577\"><c><v>1</v></c></row>"),
       "input: cannot read book:Register:1: row number \"1048577\" is not one from 1 to 1048576"},
      {"a shared string the table does not have",
       sheetWith("<row r=\"3\"><c r=\"B3\" t=\"s\"><v>5</v></c></row>"),
       "input: cannot read book:Register:3: cell B3: shared string \"5\", but the table holds 0"},
      {"an OpenDocument row past the last",
       Ods("<table:table-row table:number-rows-repeated=\"1048576\"><table:table-cell/>"
           "</table:table-row><table:table-row><table:table-cell office:value-type=\"float\" "
           "office:value=\"1\"/></table:table-row>"),
       "input: cannot read book:Register:1048577: a row past the last a sheet holds"},
  };
  for (const Case& c : cases) {
    const std::string message = Refusal(c.archive, c.limits);
    // Cuts the message to the length of the expected start. A shorter message, or an empty one,
    // still differs and fails.
    EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.what << ": " << message;
    std::string parallel = ReadWith(c.archive, 3, c.limits).error;
    // ReadWith leaves InputErrors without a prefix, so one is added to any message that has
    // neither of the others. If there was no error this gives "input: " alone, which matches no
    // case.
    if (parallel.rfind("usage: ", 0) != 0 && parallel.rfind("resource: ", 0) != 0) {
      parallel = "input: " + parallel;
    }
    EXPECT_EQ(parallel.substr(0, c.message.size()), c.message) << c.what << ", in parallel";
  }
  // Within the limits, the crafted workbook reads.
  EXPECT_EQ(Refusal(Xlsx({}), SmallLimits()), "");
}

// A damaged entry, as a flipped bit or a changed digit leaves it, is refused with an error that
// names it, whichever part it is and however many parsers read the sheet, before any record is
// handed on: none of its rows is to be trusted.
TEST(WorkbookReader, ADamagedEntryIsRefusedNamingIt) {
  XlsxParts parts;
  // These short rows also serve for the flipped bits at the end; the long sheet is made from a
  // copy.
  parts.rows =
      "<row><c t=\"inlineStr\"><is><t>Value</t></is></c></row><row><c><v>10000</v></c></row>";
  parts.sharedStrings = "<si><t>shared</t></si>";
  // Sheets long enough that their first rows are parsed well before their end is read; stored as
  // they are, so that a digit can be changed where it stands.
  XlsxParts longParts = parts;
  std::string odsRows;
  for (int i = 0; i < 10000; ++i) {
    // The values stop at 9999, so "<v>10000" is found only in the row above them, and the digit
    // changed below is that one.
    longParts.rows += "<row><c><v>" + std::to_string(i) + "</v></c></row>";
    odsRows += "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"" +
               std::to_string(10000 + i) + "\"/></table:table-row>";
  }
  const std::string stored = MakeZip(XlsxEntries(longParts), ZipMethod::Stored);
  const std::string ods = MakeZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                   {"content.xml", kOdsHead + odsRows + kOdsTail}},
                                  ZipMethod::Stored);
  const std::string damaged =
      ": its bytes do not match the entry's CRC-32 checksum (the "
      "archive is damaged)";
  // Each change keeps the length and leaves well-formed XML, so the checksum is what tells. One is
  // in the second sheetData, which gives no rows: the whole entry is checked, not only the part
  // that is used.
  const struct {
    const char* what;
    std::string archive;
    std::string message;
  } cases[] = {
      {"a digit of the sheet", Changed(stored, "<v>10000", "<v>90000"),
       "cannot read book: xl/worksheets/sheet1.xml" + damaged},
      {"a byte after the sheet's rows", Changed(stored, "after the rows", "after the rowz"),
       "cannot read book: xl/worksheets/sheet1.xml" + damaged},
      {"the shared strings", Changed(stored, "shared<", "shares<"),
       "cannot read book: xl/sharedStrings.xml" + damaged},
      {"the styles", Changed(stored, "dd/mm/yyyy", "mm/dd/yyyy"),
       "cannot read book: xl/styles.xml" + damaged},
      {"the workbook", Changed(stored, "\"Register\"", "\"Registe_\""),
       "cannot read book: xl/workbook.xml" + damaged},
      {"the relationships", Changed(stored, "Target=\"styles.xml", "Target=\"styles.xmL"),
       "cannot read book: xl/_rels/workbook.xml.rels" + damaged},
      {"an OpenDocument content", Changed(ods, "\"10000\"", "\"90000\""),
       "cannot read book: content.xml" + damaged},
  };
  // Both archives read without an error before they are changed, so the errors below come from the
  // changes.
  EXPECT_EQ(ReadWith(stored, 1).error, "");
  EXPECT_EQ(ReadWith(ods, 1).error, "");
  // The rows read while the sheet is checked are held back, whether they fit in what may be held
  // or the reading waits for the check with it full.
  WorkbookLimits holdingLittle;
  // Far less than the 10,002 rows take, so the reading fills it and has to wait for the check.
  holdingLittle.heldRowBytes = 1024;
  // Holding rows back must not lose any: the count is the same as with the usual limits and one
  // parser.
  EXPECT_EQ(ReadWith(stored, 3, holdingLittle).records.size(), ReadWith(stored, 1).records.size());
  for (const auto& c : cases) {
    for (const unsigned parsers : {1u, 3u}) {
      for (const WorkbookLimits& limits : {WorkbookLimits{}, holdingLittle}) {
        const Reading reading = ReadWith(c.archive, parsers, limits);
        EXPECT_EQ(reading.error, c.message) << c.what << ", " << parsers;
        EXPECT_EQ(reading.records.size(), 0U) << c.what << ", " << parsers;
      }
    }
  }

  // Bits flipped one at a time through a deflated sheet: each reading that ends without an
  // error reads what the sheet holds.
  for (int i = 0; i < 300; ++i) parts.rows += "<row><c><v>" + std::to_string(i) + "</v></c></row>";
  const std::string deflated = Xlsx(parts);
  const Reading whole = ReadWith(deflated, 1);
  ASSERT_EQ(whole.error, "");
  const std::string sheetName = "xl/worksheets/sheet1.xml";
  // A zip entry's own header is 30 fixed bytes with the name right after them. The first match is
  // that header, as the directory comes at the end of the file.
  const std::size_t header = deflated.find(sheetName) - 30;
  // Reads two bytes, lowest first; through unsigned char, so that a byte above 7F does not turn
  // negative.
  const auto little = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(deflated[at])) |
           static_cast<std::size_t>(static_cast<unsigned char>(deflated[at + 1])) << 8;
  };
  // Bytes 26 and 28 of the header hold the lengths of the name and of the extra field, and the
  // entry's data follows both.
  const std::size_t data = header + 30 + little(header + 26) + little(header + 28);
  // The compressed size is four bytes at 18, read as two halves; the shift is done before the |.
  // It needs the size to stand in this header, not in a descriptor after the data.
  const std::size_t size = little(header + 18) | little(header + 20) << 16;
  std::size_t refused = 0;
  // 23 has no factor in common with 8, so the flips go through all the positions in a byte: bit 0
  // of byte 0, bit 7 of byte 2, bit 6 of byte 5, and so on.
  for (std::size_t bit = 0; bit < size * 8; bit += 23) {
    std::string flipped = deflated;
    flipped[data + bit / 8] = static_cast<char>(flipped[data + bit / 8] ^ (1 << (bit % 8)));
    // One parser and two in turn, as an odd step makes `bit` even and odd by turns.
    const Reading reading = ReadWith(flipped, 1 + bit % 2);
    if (reading.error.empty()) {
      ExpectSameRecords(whole, reading, "bit " + std::to_string(bit));
    } else {
      // Named by the sheet's part, or by the sheet and the row the reading stopped in.
      EXPECT_TRUE(reading.error.find(sheetName) != std::string::npos ||
                  reading.error.find("book:Register:") != std::string::npos)
          << reading.error;
      ++refused;
    }
  }
  // More than nine in ten flips must be refused, as the loop above would also pass if the damage
  // were never noticed. For a sheet of 700 bytes, 5,600 bits give 243 steps of 23, so more than
  // 218 refusals are needed.
  EXPECT_GT(refused, size * 8 / 23 * 9 / 10);
}

}  // namespace
