// SPDX-License-Identifier: GPL-3.0-or-later
// Our own workbooks read back by our own reader, and by openpyxl: every kind of cell the writer
// writes (texts with every control character and with what a reader takes for an escape, whole
// numbers, amounts, a Working column) on several sheets, each read as the first would be.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "io/replaced_file.h"
#include "rows/row_batch.h"
#include "schedule/schedule_columns.h"
#include "scratch_folder.h"
#include "sheets/workbook_reader.h"
#include "text/ooxml_text.h"
#include "text/utf8_text.h"
#include "workbook/workbook_file.h"
#include "zip_maker.h"

namespace {

using namespace depreciation;
namespace fs = std::filesystem;

// The order is a contract within this test: WriteWorkbook adds a row's cells in this order, and
// the round-trip test compares headings and cells with it by index. A new column needs a field in
// Row, a line in WriteWorkbook and one in the expected cells.
const std::vector<Column> kColumns = {
    {"Asset", CellKind::Text, true},           {"Year", CellKind::WholeNumber, true},
    {"B/F", CellKind::Amount, false},          {"Day", CellKind::WholeNumber, false},
    {"Depreciation", CellKind::Amount, false}, {"Working", CellKind::Text, true, 80},
};
// The heading row counts towards this limit, so a sheet holds eight rows of data.
constexpr std::size_t kRowsPerSheet = 9;

struct Row {
  std::string name;
  std::int64_t year;
  std::int64_t broughtForward;  // cents
  std::int64_t day;
  std::int64_t depreciation;  // cents
  std::string working;
};

// The names a register may hold: each control character, texts a reader would take for an
// escape, markup, blanks at either end, text beyond ASCII.
std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (int c = 0; c < 0x20; ++c) {
    // The control character stands between two letters, so it is tested inside a text and not at
    // its end. The name is built by appending to a std::string because for c = 0 a C string would
    // end at the character under test.
    std::string name = "c";
    name += static_cast<char>(c);
    name += 'd';
    names.push_back(name);
  }
  for (const char* name :
       {"\x7F", "C1 \xC2\x85 and \xC2\x9F", "_x0001_", "_x005F_", "_x005f_x0041_", "_xD800_",
        "__x0041__", "_X0041_", "_x00e9", "a_x0041_b_x0042_", "_", "<&>\"'", "  leading",
        "trailing ", "\ttab first", "Caf\xC3\xA9 \xE6\x9C\xBA\xE5\xBA\x8A", ""}) {
    names.emplace_back(name);
  }
  return names;
}

std::vector<Row> Rows() {
  // Edge cases of NumberText: 5 cents give "0.05", 10 give "0.1", -99 give "-0.99" and -100000
  // give "-1000". The largest has 14 digits, which a double still holds exactly enough to give
  // them back.
  const std::vector<std::int64_t> cents = {0,   1,      5,       10,        99,
                                           -99, 123456, -100000, 100000000, 99'999'999'999'999};
  std::vector<Row> rows;
  std::size_t i = 0;
  for (const std::string& name : Names()) {
    // The year rises with each row, so a row that is lost or out of place shows even where the
    // amounts repeat, which they do every ten rows. The shift of 3 gives a row two different
    // amounts: row 0 has 0 and 10 cents. Odd rows have an empty Working.
    rows.push_back({name, 2003 + static_cast<std::int64_t>(i), cents[i % cents.size()],
                    static_cast<std::int64_t>(i % 367), cents[(i + 3) % cents.size()],
                    i % 2 == 0 ? "1,800.00 \xC3\x97 292 / 365 = 1,440.00" : ""});
    ++i;
  }
  return rows;
}

// "1234.56" for 123456 cents: the shortest decimal of the amount, as the reader gives a number.
std::string NumberText(std::int64_t cents) {
  const bool negative = cents < 0;
  // The sign is removed in unsigned arithmetic because negating the smallest std::int64_t as a
  // signed number would overflow.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  std::string text = negative ? "-" : "";
  text += std::to_string(magnitude / 100);
  const std::uint64_t part = magnitude % 100;
  if (part != 0) {
    text += '.';
    text += static_cast<char>('0' + part / 10);
    // A last zero is dropped, so 1010 cents give "10.1"; whole amounts got no point at all, so 100
    // cents give "1".
    if (part % 10 != 0) text += static_cast<char>('0' + part % 10);
  }
  return text;
}

// Writes the rows to `path` as a workbook split into sheets of kRowsPerSheet. The inner block ends
// the workbook's life before Commit, so nothing can still write through it to the file being
// committed.
void WriteWorkbook(const std::string& path, const std::vector<Row>& rows) {
  ReplacedFile file(path, "book.xlsx", -1, {".xlsx-XXXXXX", ".incomplete.xlsx", "", 0, nullptr});
  {
    WorkbookFile workbook(file, kColumns, kRowsPerSheet);
    RowBatch batch(kColumns.size());
    for (const Row& row : rows) {
      batch.Add(row.name);
      batch.Add(std::to_string(row.year), row.year);
      batch.Add(NumberText(row.broughtForward), row.broughtForward);
      batch.Add(std::to_string(row.day), row.day);
      batch.Add(NumberText(row.depreciation), row.depreciation);
      batch.Add(row.working);
    }
    for (std::size_t i = 0; i < batch.Rows(); ++i) workbook.AddRow(batch.Row(i));
    workbook.Close();
  }
  file.Commit();
}

std::string EntryText(const ZipArchive& archive, const std::string& entry) {
  const auto source = archive.Open(entry, std::uint64_t{1} << 30);
  std::string text(1 << 16, '\0');
  std::string whole;
  // Read may give less than the buffer holds, so only the bytes it reports are appended; zero ends
  // the entry.
  for (std::size_t got = 0; (got = source->Read(text.data(), text.size())) > 0;) {
    whole.append(text, 0, got);
  }
  return whole;
}

// The workbook at `path` with sheet `number` (from 1) listed first, so that it is the one read.
std::string WithSheetFirst(const std::string& path, std::size_t number) {
  const auto archive = ZipArchive::OpenFile(path, "book.xlsx");
  depreciation::testing::ZipEntries entries;
  for (const char* entry : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
                            "xl/_rels/workbook.xml.rels", "xl/styles.xml"}) {
    entries.emplace_back(entry, EntryText(*archive, entry));
  }
  // Sheets are numbered from 1 without gaps, so the first number that is absent ends the copy.
  for (std::size_t sheet = 1; archive->Has("xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
       ++sheet) {
    const std::string entry = "xl/worksheets/sheet" + std::to_string(sheet) + ".xml";
    entries.emplace_back(entry, EntryText(*archive, entry));
  }
  // Index 2 is xl/workbook.xml, by its place in the list above; changing that list's order means
  // changing this index.
  std::string& workbook = entries[2].second;
  // The closing quote is part of the search, so that rId1 does not match rId10. The search back
  // for "<sheet " has its blank so as not to stop at "<sheets>".
  const std::size_t at = workbook.find("r:id=\"rId" + std::to_string(number) + "\"/>");
  const std::size_t begin = workbook.rfind("<sheet ", at);
  const std::size_t end = workbook.find("/>", at) + 2;
  const std::string sheet = workbook.substr(begin, end - begin);
  workbook.erase(begin, end - begin);
  // The place is looked up after the erase, since erasing moves what follows. 8 is the length of
  // "<sheets>". For sheet 1 the element returns to where it was.
  workbook.insert(workbook.find("<sheets>") + 8, sheet);
  return depreciation::testing::MakeZip(entries);
}

std::vector<SheetRecord> ReadAll(WorkbookReader& reader) {
  std::vector<SheetRecord> records;
  SheetRecord record;
  while (reader.Next(record)) records.push_back(record);
  return records;
}

std::string Hex(const std::string& bytes) {
  static const char* const kDigits = "0123456789abcdef";
  std::string hex;
  // The bytes must be unsigned: a char from 0x80 up could be negative and index before the digits.
  // The digits are lower case, as Python's hex() writes them.
  for (const unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

TEST(WorkbookRoundTrip, OurReaderReadsWhatOurWriterWrote) {
  const ScratchFolder scratch("round-trip");
  const std::string path = (scratch.Path() / "book.xlsx").string();
  const std::vector<Row> rows = Rows();
  WriteWorkbook(path, rows);

  const std::size_t perSheet = kRowsPerSheet - 1;
  // Rounded up, so a part-filled last sheet counts: the 49 names need (49 + 7) / 8 = 7 sheets, the
  // last with a single row.
  const std::size_t sheets = (rows.size() + perSheet - 1) / perSheet;
  ASSERT_GT(sheets, 3u);
  // Runs on across the sheets, so that each record is compared with the row written at that place
  // in the whole book.
  std::size_t next = 0;
  for (std::size_t sheet = 1; sheet <= sheets; ++sheet) {
    const std::string bytes = WithSheetFirst(path, sheet);
    // The last argument alternates, 2 for odd sheets and 1 for even ones, so both values are used
    // in one run.
    const auto reader = WorkbookReader::OpenBytes(bytes, "book.xlsx", 1 + sheet % 2);
    EXPECT_EQ(reader->SheetName(), sheet == 1 ? "Sheet1" : "Schedule " + std::to_string(sheet));
    const std::vector<SheetRecord> records = ReadAll(*reader);
    ASSERT_FALSE(records.empty()) << sheet;
    ASSERT_EQ(records[0].cells.size(), kColumns.size());
    for (std::size_t column = 0; column < kColumns.size(); ++column) {
      EXPECT_EQ(records[0].cells[column].text, kColumns[column].heading) << sheet;
    }
    for (std::size_t i = 1; i < records.size(); ++i, ++next) {
      ASSERT_LT(next, rows.size());
      const Row& row = rows[next];
      const std::string what = "sheet " + std::to_string(sheet) + " row " + std::to_string(i);
      const SheetRecord& record = records[i];
      // Sheet rows count from 1 and the headings are row 1, so the first record of data is row 2.
      EXPECT_EQ(record.row, static_cast<long>(i + 1)) << what;
      ASSERT_EQ(record.cells.size(), kColumns.size()) << what;
      const std::vector<SheetCell> expected = {
          {SheetCellKind::Text, EscapeControls(row.name, KeptControls::TabAndLineEnds)},
          {SheetCellKind::Number, std::to_string(row.year)},
          {SheetCellKind::Number, NumberText(row.broughtForward)},
          {SheetCellKind::Number, std::to_string(row.day)},
          {SheetCellKind::Number, NumberText(row.depreciation)},
          {SheetCellKind::Text, row.working},
      };
      for (std::size_t column = 0; column < expected.size(); ++column) {
        EXPECT_EQ(record.cells[column].kind, expected[column].kind) << what << " " << column;
        EXPECT_EQ(record.cells[column].text, expected[column].text) << what << " " << column;
      }
    }
  }
  // The loop above checks just the records it was given; this finds rows missing from the end.
  EXPECT_EQ(next, rows.size());

  // openpyxl reads the names as they were written, but for one thing: it decodes no escape
  // in an inline string, so it reads the underscore that begins one as written, _x005F_
  // (spreadsheet programs decode it, as our reader does).
  const std::string command =
      "/usr/bin/python3 -c 'import openpyxl, sys\n"
      "for sheet in openpyxl.load_workbook(sys.argv[1]).worksheets:\n"
      "    for row in sheet.iter_rows(min_row=2, max_col=1):\n"
      "        print((row[0].value or \"\").encode().hex())' " +
      path;
  // The script prints one line of hex per name, so a line end inside a name cannot split it, and
  // an empty cell, None in openpyxl, prints an empty line. It opens the file as written, so its
  // sheets come in their first order and match `rows` from start to end.
  FILE* reading = popen(command.c_str(), "r");
  ASSERT_NE(reading, nullptr);
  std::string read;
  char buffer[4096];
  for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, reading)) > 0;) {
    read.append(buffer, got);
  }
  // A non-zero status, as when Python cannot import openpyxl, fails the test here, before the
  // output is compared.
  ASSERT_EQ(pclose(reading), 0) << command;
  std::string expected;
  for (const Row& row : rows) {
    const std::string shown = EscapeControls(row.name, KeptControls::TabAndLineEnds);
    std::string written;
    // Each underscore is judged with the text after it, so only one that opens an escape is
    // replaced: "a_x0041_b" is expected as "a_x005F_x0041_b", its second underscore left alone.
    for (std::size_t i = 0; i < shown.size(); ++i) {
      written +=
          shown[i] == '_' && StartsOoxmlEscape(shown.substr(i)) ? "_x005F_" : shown.substr(i, 1);
    }
    expected += Hex(written) + "\n";
  }
  EXPECT_EQ(read, expected);
}

}  // namespace
