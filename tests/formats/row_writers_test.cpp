// SPDX-License-Identifier: GPL-3.0-or-later
// The text writers over typed rows: the heading line first, cells as their texts, and a table
// that lines up either all its rows or, streaming, each batch with what came before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv/csv_writer.h"
#include "table/table_writer.h"
#include "text/utf8_text.h"

namespace {

using namespace depreciation;

constexpr std::array<Column, 2> kColumns{
    {{"Name", CellKind::Text, true}, {"Amount", CellKind::Amount, false}}};

// Writes each batch of (name, amount text) rows through `writer`, then finishes it.
std::string Written(RowWriter& writer, const MemoryOutput& out,
                    const std::vector<std::vector<std::pair<std::string, std::string>>>& batches) {
  writer.Begin();
  const std::string borrowed = "kept";
  for (const auto& batch : batches) {
    RowBatch rows(kColumns.size());
    for (const auto& [name, amount] : batch) {
      if (name == borrowed) {
        rows.AddBorrowed(borrowed);
      } else {
        rows.Add(name);
      }
      rows.Add(amount, 0);
    }
    EncodedRows encoded;
    writer.Encode(rows, encoded);
    writer.Write(encoded);
  }
  writer.Finish();
  return out.Text();
}

TEST(RowWriters, WriteTheCellsTextsUnderTheHeadings) {
  const std::vector<std::vector<std::pair<std::string, std::string>>> batches = {
      {{"a", "1.00"}, {"kept", "10,000.00"}}, {}, {{"wide name", ".00"}}};
  {
    MemoryOutput out;
    CsvWriter csv(kColumns, out);
    EXPECT_EQ(Written(csv, out, batches),
              "Name,Amount\na,1.00\nkept,\"10,000.00\"\nwide name,.00\n");
  }
  {
    MemoryOutput out;
    CsvWriter csv(kColumns, out);
    EXPECT_EQ(Written(csv, out, {}), "Name,Amount\n") << "the headings even with no row";
  }
  {
    MemoryOutput out;
    TableWriter table(kColumns, out, TableWriter::Alignment::AllRows);
    EXPECT_EQ(Written(table, out, batches),
              "Name          Amount\n"
              "a               1.00\n"
              "kept       10,000.00\n"
              "wide name        .00\n");
  }
  {
    // The first batch is written before the third is seen: only the rows after it widen.
    MemoryOutput out;
    TableWriter table(kColumns, out, TableWriter::Alignment::Streaming);
    EXPECT_EQ(Written(table, out, batches),
              "Name     Amount\n"
              "a          1.00\n"
              "kept  10,000.00\n"
              "wide name        .00\n");
  }
}

}  // namespace

std::string Code(std::size_t row) { return std::string("C").append(std::to_string(row)); }

// Names as wide as their characters are on a terminal: Chinese and Japanese characters two
// columns each, halfwidth katakana one, combining accents none, an emoji two, a control character
// its escape. The columns after them start at the same terminal column on every line.
TEST(RowWriters, TableColumnsLineUpOnATerminal) {
  constexpr std::array<Column, 3> columns{{{"Name", CellKind::Text, true},
                                           {"Code", CellKind::Text, true},
                                           {"Amount", CellKind::Amount, false}}};
  const std::vector<std::string> names = {
      "\xE6\x9C\xBA\xE5\xBA\x8A\xE8\xAE\xBE\xE5\xA4\x87",  // 机床设备, 8 columns
      "\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xBC\xE3\x82\xAF\xE3\x83\xAA\xE3\x83\x95\xE3\x83\x88",
      // フォークリフト, 14 columns
      "\xEF\xBE\x8C\xEF\xBD\xAB\xEF\xBD\xB0\xEF\xBD\xB8\xEF\xBE\x98\xEF\xBE\x8C\xEF\xBE\x84",
      // ﾌｫｰｸﾘﾌﾄ in halfwidth katakana, 7 columns
      "Cafe\xCC\x81 Mu\xCC\x88ller",  // accents combined, 11 columns
      "Tractor \xF0\x9F\x9A\x9C",     // 🚜, 10 columns
      "a\x1b[2Jb",                    // shown as a\x1b[2Jb, 9 columns
  };
  MemoryOutput out;
  TableWriter table(columns, out, TableWriter::Alignment::AllRows);
  table.Begin();
  RowBatch rows(columns.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    rows.Add(names[i]);
    rows.Add(Code(i));
    rows.Add("1,000.00", 100000);
  }
  EncodedRows encoded;
  table.Encode(rows, encoded);
  table.Write(encoded);
  table.Finish();
  const std::string written = out.Text();
  EXPECT_EQ(written, "Name            Code    Amount\n" + names[0] + "        C0    1,000.00\n" +
                         names[1] + "  C1    1,000.00\n" + names[2] + "         C2    1,000.00\n" +
                         names[3] + "     C3    1,000.00\n" + names[4] +
                         "      C4    1,000.00\n"
                         "a\\x1b[2Jb       C5    1,000.00\n");
  std::size_t lines = 0;
  for (std::size_t start = 0; start < written.size(); ++lines) {
    const std::size_t end = written.find('\n', start);
    const std::string line = written.substr(start, end - start);
    const std::size_t code = line.find(lines == 0 ? std::string("Code") : Code(lines - 1));
    ASSERT_NE(code, std::string::npos) << line;
    EXPECT_EQ(DisplayWidth(line.substr(0, code)), 16u) << line;
    EXPECT_EQ(DisplayWidth(line), 30u) << line;
    start = end + 1;
  }
  EXPECT_EQ(lines, names.size() + 1);
}
