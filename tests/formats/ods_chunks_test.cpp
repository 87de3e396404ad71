// SPDX-License-Identifier: GPL-3.0-or-later
// An OpenDocument spreadsheet's content read in chunks of whole rows: however small the chunks
// and however many the parsers, the same rows with the same numbers, the same failure in the
// same row. The chunks are cut inside row groups and header rows, under prefixes bound anywhere,
// past tables within cells, comments and CDATA.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "io/io_errors.h"
#include "sheets/ods_sheet_reader.h"
#include "sheets/workbook_limits.h"
#include "zip/zip_archive.h"
#include "zip_maker.h"

namespace {

using namespace depreciation;
using depreciation::testing::MakeOds;
using depreciation::testing::MakeZip;

const std::string kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
const std::string kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
const std::string kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

std::string Ods(const std::string& content) {
  return MakeZip(
      {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", content}});
}

// A row of text cells, under the prefixes `t` (table) and `p` (text).
std::string Row(const std::vector<std::string>& texts, const std::string& attributes = "",
                const std::string& t = "table", const std::string& p = "text") {
  std::string row;
  row.append("<").append(t).append(":table-row").append(attributes).append(">");
  for (const std::string& text : texts) {
    row.append("<").append(t).append(":table-cell><").append(p).append(":p>").append(text);
    row.append("</").append(p).append(":p></").append(t).append(":table-cell>");
  }
  return row.append("</").append(t).append(":table-row>");
}

struct Reading {
  std::vector<std::pair<long, std::string>> rows;  // each row's number and its cells' texts
  std::string error;
};

Reading Read(const std::string& archive, unsigned parsers, std::size_t chunkBytes) {
  Reading reading;
  try {
    const auto zip = ZipArchive::OpenBytes(archive, "book");
    WorkbookLimits limits;
    limits.sheetChunkBytes = chunkBytes;
    OdsSheetReader reader(*zip, parsers, limits);
    SheetRecord record;
    while (reader.Next(record)) {
      std::string texts;
      for (const SheetCell& cell : record.cells) texts.append("|").append(cell.text.View());
      reading.rows.emplace_back(record.row, texts);
    }
  } catch (const InputError& error) {
    reading.error = error.what();
  }
  return reading;
}

// Every chunk size and number of parsers reads `archive` as one parser in one chunk does.
Reading ReadEveryWay(const std::string& archive) {
  const Reading whole = Read(archive, 1, WorkbookLimits{}.sheetChunkBytes);
  for (const std::size_t chunkBytes : {std::size_t{1}, std::size_t{100}, std::size_t{1000}}) {
    for (const unsigned parsers : {1u, 4u}) {
      const Reading cut = Read(archive, parsers, chunkBytes);
      EXPECT_EQ(cut.rows, whole.rows) << chunkBytes << " bytes a chunk, " << parsers;
      EXPECT_EQ(cut.error, whole.error) << chunkBytes << " bytes a chunk, " << parsers;
    }
  }
  return whole;
}

TEST(OdsChunks, TheSameRowsHoweverTheContentIsCut) {
  // Prefixes other than the usual, one bound again inside a row group; rows in groups and
  // header rows; repeated rows, empty or not; a table within a cell; a comment and CDATA.
  const std::string q = "xmlns:q=\"" + kTable + "\"";
  const std::string content =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<o:document-content xmlns:o=\"" + kOffice +
      "\" xmlns:t=\"" + kTable + "\" xmlns:x=\"" + kText +
      "\" xmlns:other=\"urn:example:other\"><o:body><o:spreadsheet><t:table t:name=\"R&amp;D\">"
      "<t:table-column t:number-columns-repeated=\"2\"/>"
      "<t:table-header-rows>" +
      Row({"Asset", "Value"}, "", "t", "x") + "</t:table-header-rows>\n<t:table-row-group>" +
      Row({"a", "1"}, " t:number-rows-repeated=\"3\"", "t", "x") +
      Row({}, " t:number-rows-repeated=\"1000\"", "t", "x") + "<!-- <t:table-row> -->" +
      "<t:table-row-group " + q + ">" + Row({"b", "<![CDATA[<2>]]>"}, "", "q", "x") +
      "</t:table-row-group></t:table-row-group>"
      "<t:table-row><t:table-cell><t:table><t:table-row><t:table-cell><x:p>inner</x:p>"
      "</t:table-cell></t:table-row></t:table></t:table-cell><t:table-cell><x:p>c</x:p>"
      "</t:table-cell></t:table-row>" +
      Row({"d", "4"}) + "</t:table></o:spreadsheet></o:body></o:document-content>";
  // The last row is written under prefixes no declaration binds: it is no row. The table within
  // a cell is none of the sheet's.
  const Reading reading = ReadEveryWay(Ods(content));
  EXPECT_EQ(reading.error, "");
  const std::vector<std::pair<long, std::string>> expected = {
      {1, "|Asset|Value"}, {2, "|a|1"}, {3, "|a|1"}, {4, "|a|1"}, {1005, "|b|<2>"}, {1006, "||c"},
  };
  EXPECT_EQ(reading.rows, expected);
}

TEST(OdsChunks, AFaultNamesItsRowWhicheverChunkItIsIn) {
  std::string rows = Row({"Asset", "Value"}) + Row({"a", "1"}, " table:number-rows-repeated=\"5\"");
  for (int i = 0; i < 50; ++i) rows += Row({"b", std::to_string(i)});
  struct Case {
    const char* what;
    std::string archive;
    std::size_t rows;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"a mismatched tag", MakeOds(rows + "<table:table-row><text:p>x</table:table-row>"), 56,
       "cannot read book:Register:57: not well-formed XML: mismatched tag"},
      {"a row group left open", MakeOds(rows + "<table:table-row-group>" + Row({"c"})), 57,
       "cannot read book:Register:58: not well-formed XML: mismatched tag"},
      {"a namespace written with a character reference",
       MakeOds(rows + "<table:table-row-group xmlns:t=\"urn&#58;x\">" + Row({"c"}) +
               "</table:table-row-group>"),
       56,
       "cannot read book:Register:57: the namespace xmlns:t is written with character references, "
       "which this reader does not follow"},
      {"content in UTF-16", Ods(std::string("\xFF\xFE<\0o\0", 6)), 0,
       "cannot read book: content.xml: is written in UTF-16, where workbooks are UTF-8"},
  };
  for (const Case& c : cases) {
    const Reading reading = ReadEveryWay(c.archive);
    EXPECT_EQ(reading.rows.size(), c.rows) << c.what;
    EXPECT_EQ(reading.error, c.error) << c.what;
  }
}

TEST(OdsChunks, RowsHeldManyTimesOverTheirXmlAreReadAFewAtATime) {
  // Each row's cell is written once and held 200 times: a chunk of 128 KiB stands for some
  // 20 MiB of rows, past what a chunk's parse may hold.
  std::string rows =
      "<table:table-row><table:table-cell table:number-columns-repeated=\"200\"><text:p>H"
      "</text:p></table:table-cell></table:table-row>";
  for (int i = 0; i < 400; ++i) {
    rows += "<table:table-row><table:table-cell table:number-columns-repeated=\"200\"><text:p>" +
            std::to_string(i) + std::string(1000, 'x') +
            "</text:p></table:table-cell></table:table-row>";
  }
  const std::string content =
      "<office:document-content xmlns:office=\"" + kOffice + "\" xmlns:table=\"" + kTable +
      "\" xmlns:text=\"" + kText + "\"><office:body><office:spreadsheet><table:table>" + rows +
      "</table:table></office:spreadsheet></office:body></office:document-content>";
  const std::string archive = Ods(content);
  for (const unsigned parsers : {1u, 4u}) {
    const Reading reading = Read(archive, parsers, WorkbookLimits{}.sheetChunkBytes);
    ASSERT_EQ(reading.error, "") << parsers;
    ASSERT_EQ(reading.rows.size(), 401u) << parsers;
    EXPECT_EQ(reading.rows[400].first, 401) << parsers;
    EXPECT_EQ(reading.rows[400].second.size(), 200 * (1 + 3 + 1000)) << parsers;
    EXPECT_EQ(reading.rows[400].second.substr(0, 4), "|399") << parsers;
  }
}

}  // namespace
