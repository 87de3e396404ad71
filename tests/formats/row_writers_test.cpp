// SPDX-License-Identifier: GPL-3.0-or-later
// The text writers over typed rows: the heading line first, cells as their texts, and a table
// that lines up either all its rows or, streaming, each batch with what came before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv/csv_writer.h"
#include "table/table_writer.h"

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
