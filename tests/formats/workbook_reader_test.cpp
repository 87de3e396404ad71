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
#include <string>
#include <vector>

#include "io/io_errors.h"
#include "sheets/workbook_reader.h"
#include "zip_maker.h"

namespace {

using namespace depreciation;
using depreciation::testing::MakeZip;
using depreciation::testing::ZipEntries;

constexpr SheetCellKind kText = SheetCellKind::Text;
constexpr SheetCellKind kNumber = SheetCellKind::Number;
constexpr SheetCellKind kDate = SheetCellKind::Date;
constexpr SheetCellKind kOther = SheetCellKind::Other;

std::vector<SheetRecord> ReadAll(WorkbookReader& reader) {
  std::vector<SheetRecord> records;
  SheetRecord record;
  while (reader.Next(record)) records.push_back(record);
  return records;
}

// The message of the error that opening or reading `archive` ends with; empty when none.
std::string Refusal(const std::string& archive) {
  try {
    const auto reader = WorkbookReader::OpenBytes(archive, "book");
    ReadAll(*reader);
  } catch (const UsageError& error) {
    return std::string("usage: ") + error.what();
  } catch (const InputError& error) {
    return std::string("input: ") + error.what();
  }
  return {};
}

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

struct XlsxParts {
  std::string rows;
  std::string sharedStrings;
  std::string workbookProperties;
  std::string sheetPrologue;  // before <worksheet>
};

ZipEntries XlsxEntries(const XlsxParts& parts) {
  const std::string relationship = "<Relationship Id=\"";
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

const std::string kOdsHead =
    "<office:document-content "
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
    "<office:body><office:spreadsheet><table:table table:name=\"Register\">";
const std::string kOdsTail =
    "</table:table><table:table table:name=\"Second\"><table:table-row><table:table-cell "
    "office:value-type=\"string\"><text:p>not read</text:p></table:table-cell></table:table-row>"
    "</table:table></office:spreadsheet></office:body></office:document-content>";

std::string Ods(const std::string& rows) {
  return MakeZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                  {"content.xml", kOdsHead + rows + kOdsTail}});
}

std::string Fixture(const std::string& name) {
  std::ifstream file(std::filesystem::path(DEPRECIATION_WORKBOOKS) / name, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

TEST(WorkbookReader, FixturesWrittenBySpreadsheetPrograms) {
  struct Row {
    long row;
    std::vector<SheetCell> cells;
  };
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
    ASSERT_FALSE(bytes.empty()) << name;
    const auto reader = WorkbookReader::OpenBytes(bytes, name);
    EXPECT_EQ(reader->SheetName(), "Assets") << name;
    const std::vector<SheetRecord> records = ReadAll(*reader);
    ASSERT_EQ(records.size(), expected.size()) << name;
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].row, expected[i].row) << name;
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

TEST(WorkbookReader, XlsxCells) {
  struct Case {
    const char* what;
    std::string cell;  // the <c> element, without its reference
    SheetCellKind kind;
    std::string text;
  };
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
  parts.sharedStrings =
      "<si><t>plain</t></si>"
      "<si><r><rPr><b/></rPr><t>Rich</t></r><r><t xml:space=\"preserve\"> text</t></r></si>"
      "<si><t>\xE6\x9D\xB1</t><rPh sb=\"0\" eb=\"1\"><t>TOU</t></rPh></si>"
      "<si><t>line_x000D__x000A_two _x005F_x0041_</t></si>";
  parts.rows = "<row r=\"1\"><c t=\"inlineStr\"><is><t>heading</t></is></c></row>";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::string cell = cases[i].cell;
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
  ASSERT_EQ(records[1].cells.size(), 4u);
  EXPECT_EQ(records[1].cells[0].text, "");
  EXPECT_EQ(records[1].cells[2].text, "3");
  EXPECT_EQ(records[1].cells[3].text, "4");  // a cell without its reference follows
  EXPECT_EQ(records[2].row, 9);
  EXPECT_EQ(records[2].cells[1].text, "2");
  EXPECT_EQ(records[2].cells[3].text, "");  // filled to the headings' width
}

TEST(WorkbookReader, OpenDocumentCells) {
  const std::string paragraph = "<text:p>x</text:p>";
  struct Case {
    const char* what;
    std::string cell;
    SheetCellKind kind;
    std::string text;
  };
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

TEST(WorkbookReader, OpenDocumentRepeatsCountAsTheRowsAndCellsTheyStandFor) {
  const std::string cell = "<table:table-cell office:value-type=\"float\" office:value=\"7\"/>";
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
    EXPECT_EQ(records[i].row, static_cast<long>(i + 3));
    ASSERT_EQ(records[i].cells.size(), 4u);
    EXPECT_EQ(records[i].cells[2].text, "");
    EXPECT_EQ(records[i].cells[3].text, "7");
  }
}

TEST(WorkbookReader, ARowWithTooMuchTextIsMalformedAndReadingGoesOn) {
  XlsxParts parts;
  std::string longText;
  std::uint32_t seed = 7;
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

Reading ReadWith(const std::string& archive, unsigned parsers) {
  Reading reading;
  try {
    reading.reader = WorkbookReader::OpenBytes(archive, "book", parsers);
    SheetRecord record;
    while (reading.reader->Next(record)) reading.records.push_back(record);
  } catch (const InputError& error) {
    reading.error = error.what();
  } catch (const UsageError& error) {
    reading.error = std::string("usage: ") + error.what();
  }
  return reading;
}

void ExpectSameRecords(const Reading& one, const Reading& several, const std::string& what) {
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
    const bool numbered = i % 7 != 3;
    parts.rows += numbered ? "<row r=\"" + number + "\" spans=\"1:3\">" : "<row>";
    if (i % 500 == 0) parts.rows += "<!-- <row r=\"1\"> --><?pi </row>?>";
    parts.rows += "<c t=\"s\"><v>" + std::to_string(i % 2) + "</v></c><c s=\"1\"><v>" +
                  std::to_string(30000 + i) + "</v></c><c t=\"inlineStr\"><is><t><![CDATA[" +
                  "a </row> <row r=\"9\">" + "]]>" + number + "</t></is></c></row>\n";
    if (i % 900 == 0) parts.rows += "<row r=\"" + std::to_string(i + 100000) + "\"/>";
    if (i % 1000 == 999) parts.rows += "<row><c t=\"inlineStr\"><is><t></t></is></c></row>";
  }
  const std::string archive = Xlsx(parts);
  ASSERT_GT(archive.size(), 0u);
  const Reading one = ReadWith(archive, 1);
  EXPECT_EQ(one.error, "");
  EXPECT_GT(one.records.size(), 12000u);
  ExpectSameRecords(one, ReadWith(archive, 4), "a long sheet");

  struct Case {
    const char* what;
    std::string rows;
  };
  std::string longRows;
  for (int i = 0; i < 4000; ++i) {
    longRows += "<row r=\"" + std::to_string(i + 1) +
                "\"><c t=\"inlineStr\"><is><t>"
                "some text to fill the chunks</t></is></c></row>\n";
  }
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
    EXPECT_NE(sequential.error, "") << c.what;
    EXPECT_EQ(parallel.error, sequential.error) << c.what;
    ExpectSameRecords(sequential, parallel, c.what);
  }

  // Cut short inside the rows: the rows before, then an error, whichever reads.
  ZipEntries cutShort = XlsxEntries({});
  cutShort[3].second = "<worksheet><sheetData>" + longRows;
  const Reading sequential = ReadWith(MakeZip(cutShort), 1);
  const Reading parallel = ReadWith(MakeZip(cutShort), 4);
  ExpectSameRecords(sequential, parallel, "cut short");
  EXPECT_EQ(parallel.error,
            "cannot read book:Register:4001: not well-formed XML: no element found");
  EXPECT_EQ(sequential.error, parallel.error);
}

TEST(WorkbookReader, RefusedWithAMessage) {
  const auto sheetWith = [](const std::string& rows, const std::string& prologue = "") {
    XlsxParts parts;
    parts.rows = rows;
    parts.sheetPrologue = prologue;
    return Xlsx(parts);
  };
  ZipEntries noWorksheet = XlsxEntries({});
  noWorksheet[2].second = "<Relationships/>";
  ZipEntries document = XlsxEntries({});
  document[1].second = "<document xmlns=\"" + kMain + "\"/>";
  ZipEntries entityInStrings = XlsxEntries({});
  entityInStrings[4].second =
      "<!DOCTYPE sst [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><sst><si><t>&b;</t>"
      "</si></sst>";
  // A zip bomb: 40 MiB of blanks inside the sheet's rows, a few dozen kilobytes compressed.
  const std::string bomb = sheetWith(std::string(40 << 20, ' '));
  // A shared-string table past its limit: 34 MiB of strings that compress as text does.
  XlsxParts manyStrings;
  std::uint32_t seed = 1;
  for (int i = 0; i < 360000; ++i) {
    manyStrings.sharedStrings += "<si><t>";
    for (int k = 0; k < 96; ++k) {
      seed = seed * 1664525 + 1013904223;
      manyStrings.sharedStrings += static_cast<char>('a' + (seed >> 24) % 26);
    }
    manyStrings.sharedStrings += "</t></si>";
  }
  // More entries than a workbook has, past the 65,535 a zip64 directory is needed for.
  ZipEntries manyEntries = XlsxEntries({});
  for (int i = 0; i < 70000; ++i) manyEntries.emplace_back(std::to_string(i) + ".txt", "");
  struct Case {
    const char* what;
    std::string archive;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"too many entries", MakeZip(manyEntries),
       "usage: cannot read book: a zip archive of 70006 entries, more than the 10000 this "
       "program reads of one"},
      {"not a zip archive", "Asset,Value\n", "usage: cannot read book: not a zip archive"},
      {"a zip archive of something else", MakeZip({{"notes.txt", "hello"}}),
       "usage: cannot read book: a zip archive that holds no xlsx or OpenDocument spreadsheet"},
      {"an OpenDocument text",
       MakeZip({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "<x/>"}}),
       "usage: cannot read book: a zip archive that holds no xlsx or OpenDocument spreadsheet"},
      {"a document that is not a workbook", MakeZip(document),
       "usage: cannot read book: an Office Open XML document that is not a workbook"},
      {"a workbook without a worksheet", MakeZip(noWorksheet),
       "usage: cannot read book: the workbook has no worksheet"},
      {"entities in the shared strings", MakeZip(entityInStrings),
       "usage: cannot read book: xl/sharedStrings.xml: holds a document type declaration"},
      {"entities in the sheet",
       sheetWith("<row><c><v>&a;</v></c></row>",
                 "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"1\">]>"),
       "input: cannot read book: xl/worksheets/sheet1.xml: holds a document type declaration"},
      {"XML that is not well-formed", sheetWith("<row><c><v>1</c></row>"),
       "input: cannot read book:Register:1: not well-formed XML: mismatched tag"},
      {"a zip bomb", bomb,
       "input: cannot read book:Register:1: expands more than 200 times its compressed size"},
      {"too many shared strings", Xlsx(manyStrings),
       "usage: cannot read book: xl/sharedStrings.xml: the shared-string table holds more than "
       "32 MiB of text"},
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
    const std::string message = Refusal(c.archive);
    EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.what << ": " << message;
    std::string parallel = ReadWith(c.archive, 3).error;
    if (parallel.rfind("usage: ", 0) != 0) parallel = "input: " + parallel;
    EXPECT_EQ(parallel.substr(0, c.message.size()), c.message) << c.what << ", in parallel";
  }
}

}  // namespace
