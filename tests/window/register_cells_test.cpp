// SPDX-License-Identifier: GPL-3.0-or-later
// What the register window shows of a register: its own cells as read, one record for each
// asset the register run works out and in the same order, beside each asset's figures for the
// year or its failure; and the register written back as CSV reads as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/byte_source.h"
#include "io/output_file.h"
#include "register/asset_figures.h"
#include "register/register_cells.h"
#include "window/register_table.h"

namespace depreciation {
namespace {

struct Read {
  std::vector<std::string> headings;
  std::vector<RegisterCellRecord> records;
  std::vector<AssetYearFigures> figures;
  RegisterSummary summary;
};

Read ReadBoth(const std::string& text, int year, unsigned jobs = 3) {
  Read read;
  RegisterReading reading;
  reading.fileName = "assets.csv";
  TextByteSource cellsSource(text, 7);  // cut anywhere
  const auto cells = OpenRegisterCells(cellsSource, reading);
  read.headings = cells->Headings();
  for (RegisterCellRecord record; cells->Next(record);) read.records.push_back(record);
  RegisterSettings settings;
  settings.batch.fileName = "assets.csv";
  settings.jobs = jobs;
  TextByteSource figuresSource(text, 5);
  const MemoryOutput errors;
  read.summary = RunAssetFigures(
      figuresSource, settings, year,
      [&](std::vector<AssetYearFigures>& assets) {
        read.figures.insert(read.figures.end(), assets.begin(), assets.end());
      },
      errors);
  return read;
}

TEST(RegisterCells, AreTheRecordsTheRunWorksOutOneForOne) {
  // Blank lines hold no record; a malformed record and a failed asset keep their places.
  const std::string text =
      "Asset;Purchase Date;Value;Life\n"
      "Car;15/03/2003;10000;5\n"
      "\n"
      "Bad \"quote;01/01/2004;100;2\n"
      "\"Desk;\nwith a line\";31/02/2004;100;2\n"
      "Van;2004-07-01;\"24000\";4\n";
  const Read read = ReadBoth(text, 2004);
  EXPECT_EQ(read.headings, (std::vector<std::string>{"Asset", "Purchase Date", "Value", "Life"}));
  ASSERT_EQ(read.records.size(), 4u);
  ASSERT_EQ(read.figures.size(), 4u);
  EXPECT_EQ(read.summary.assets, 4u);
  EXPECT_EQ(read.summary.failed, 2u);
  for (std::size_t asset = 0; asset < read.records.size(); ++asset) {
    EXPECT_EQ(read.records[asset].line, read.figures[asset].line) << asset;
  }
  EXPECT_EQ(read.records[0].cells, (std::vector<std::string>{"Car", "15/03/2003", "10000", "5"}));
  EXPECT_EQ(read.records[2].cells[0], "Desk;\nwith a line");
  EXPECT_EQ(read.records[3].cells[1], "2004-07-01");  // as written, not as worked out
  EXPECT_EQ(read.figures[0].charge->Cents(), 200000);
  EXPECT_EQ(read.figures[0].carriedForward->Cents(), 640000);
  EXPECT_TRUE(read.figures[1].problem);
  ASSERT_TRUE(read.figures[2].problem);
  EXPECT_EQ(read.figures[2].problem->rfind("assets.csv:5: asset \"Desk;\\nwith a line\"", 0), 0u)
      << *read.figures[2].problem;
  EXPECT_FALSE(read.figures[3].problem);
}

TEST(AssetFigures, NoneForAYearWithoutTheAssetsRow) {
  const Read read = ReadBoth("Asset,Purchase Date,Value,Life\nCar,15/03/2003,10000,5\n", 2010, 1);
  ASSERT_EQ(read.figures.size(), 1u);
  EXPECT_FALSE(read.figures[0].charge);
  EXPECT_FALSE(read.figures[0].carriedForward);
  EXPECT_FALSE(read.figures[0].problem);
}

TEST(RegisterTable, WritesBackWhatItReadWithTheChanges) {
  const std::string text =
      "Asset;Value;Note\n"
      "Car;\"1;000\";\"said \"\"new\"\"\"\n"
      "Van;24000;;beyond the headings\n";
  RegisterReading reading;
  reading.fileName = "assets.csv";
  TextByteSource source(text);
  const auto cells = OpenRegisterCells(source, reading);
  RegisterTable table;
  table.SetHeadings(cells->Headings());
  for (RegisterCellRecord record; cells->Next(record);) table.AppendRead(record.line, record.cells);
  EXPECT_EQ(table.Csv(';'), text);
  table.SetCell(1, 2, "two\nlines");
  table.InsertRow(0, {"Desk", "100"});
  const std::vector<std::string> removed = table.RemoveRow(1);
  EXPECT_EQ(removed[0], "Car");
  EXPECT_EQ(table.Line(0), 0);
  EXPECT_EQ(table.Line(1), 3);
  EXPECT_EQ(table.Cell(0, 2), "");
  // A cell beyond the headings is kept.
  EXPECT_EQ(table.Csv(';'),
            "Asset;Value;Note\nDesk;100;\nVan;24000;\"two\nlines\";beyond the headings\n");
}

}  // namespace
}  // namespace depreciation
