// SPDX-License-Identifier: GPL-3.0-or-later
// A register's workbook on as many sheets as its rows need, with a sheet made small: read back
// by openpyxl, the sheets hold the CSV of the same run, each sheet under the heading row, no
// asset's rows split, the Total after the last row.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "io/io_errors.h"
#include "io/output_file.h"
#include "io/replaced_file.h"
#include "register/output_columns.h"
#include "register/register_run.h"
#include "scratch_folder.h"
#include "workbook/workbook_writer.h"
#include "writers/row_writers.h"

namespace {

using namespace depreciation;
namespace fs = std::filesystem;

// Runs small registers through RunRegister and checks the workbook it writes against the CSV of
// the same run. CsvOf gives the expected lines; WorkbookOf writes the workbook with few rows to a
// sheet and returns what a Python script prints of it, which SheetsOf cuts into sheets. The test
// then joins the sheets again and looks at each break between them. A last test gives RunRegister
// an archive on standard input and checks how it fails under two size limits.
constexpr const char* kHeadings = "Asset,Purchase Date,Value,Life\n";

// Without a year the whole schedule is written; with one, that year's rows and a Total.
RegisterSettings Settings(std::optional<int> year) {
  RegisterSettings settings;
  settings.batch.fileName = "reg.csv";
  settings.batch.year = year;
  settings.jobs = 4;
  return settings;
}

std::string CsvOf(const std::string& reg, std::optional<int> year) {
  TextByteSource input(reg);
  const MemoryOutput out;
  const MemoryOutput errors;
  const std::vector<Column> columns = ScheduleOutputColumns(true);
  const auto writer = MakeRowWriter(OutputFormat::Csv, columns, out, nullptr, RowFlow::Streamed);
  RunRegister(input, Settings(year), *writer, errors);
  EXPECT_EQ(errors.Text(), "");
  return out.Text();
}

// What openpyxl reads of the register's workbook with sheets of `rowsPerSheet` rows.
std::string WorkbookOf(const std::string& reg, std::optional<int> year, std::size_t rowsPerSheet) {
  const ScratchFolder scratch("sheets");
  const std::string path = (scratch.Path() / "book.xlsx").string();
  {
    // The block ends the writer and the file before the script opens the path, and Commit comes
    // only after the run has finished.
    ReplacedFile file(path, "book.xlsx", -1, {".xlsx-XXXXXX", ".incomplete.xlsx", "", 0, nullptr});
    const std::vector<Column> columns = ScheduleOutputColumns(true);
    // The heading row counts towards rowsPerSheet, so 10 leaves 9 rows for assets.
    WorkbookWriter writer(columns, file, rowsPerSheet);
    TextByteSource input(reg);
    const MemoryOutput errors;
    RunRegister(input, Settings(year), writer, errors);
    EXPECT_EQ(errors.Text(), "");
    file.Commit();
  }
  std::string text;
  const std::string command =
      "/usr/bin/python3 " DEPRECIATION_TESTS "/register/workbook_sheets.py " + path;
  FILE* reading = popen(command.c_str(), "r");
  // The empty text gives no sheets, so the caller's check of their number fails.
  if (reading == nullptr) return text;
  char buffer[65536];
  for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, reading)) > 0;) {
    text.append(buffer, got);
  }
  // The script's own failure shows in its exit status, even if it printed something first.
  EXPECT_EQ(pclose(reading), 0) << command;
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The names made here hold no comma or quote, so the text before the first comma is the whole
// name; for the last row it is "Total".
std::string AssetOf(const std::string& line) { return line.substr(0, line.find(',')); }

struct Sheet {
  std::string title;  // its "sheet NAME: LOOK; widths W..." line
  std::vector<std::string> rows;
};

// A line before the first "sheet " line belongs to no sheet and is dropped.
std::vector<Sheet> SheetsOf(const std::string& read) {
  std::vector<Sheet> sheets;
  for (const std::string& line : Lines(read)) {
    if (line.starts_with("sheet ")) {
      sheets.push_back({line, {}});
    } else if (!sheets.empty()) {
      sheets.back().rows.push_back(line);
    }
  }
  return sheets;
}

// Names start at A10 so that they all have two digits. The value is quoted because of its comma: a
// life of 3 gives A10,15/03/2003,"12,345.67",3.
std::string Register(const std::vector<std::string>& lives, const std::string& date) {
  std::string reg = kHeadings;
  for (std::size_t i = 0; i < lives.size(); ++i) {
    reg.append("A").append(std::to_string(i + 10)).append(",").append(date);
    reg.append(",\"12,345.67\",").append(lives[i]).append("\n");
  }
  return reg;
}

TEST(WorkbookSheets, RowsGoOnOverSheetsAssetByAsset) {
  // A life of n years from 15/03/2003 takes n + 1 rows. In the first case that is 4, 2, 8, 3, 5,
  // 6, 7, 2, 2, 3, 4 and 5; with 9 to a sheet they fall as 4+2, 8, 3+5, 6, 7+2, 2+3+4 and 5, seven
  // sheets. For one year each asset has one row: with 2 to a sheet, seven assets and the Total
  // make four sheets, while four assets fill two and leave the Total a third.
  const struct {
    const char* what;
    std::string reg;
    std::optional<int> year;
    std::size_t rowsPerSheet;
    std::size_t sheets;
  } cases[] = {
      {"assets of 2 to 8 rows, sheets of 10 rows",
       Register({"3", "1", "7", "2", "4", "5", "6", "1", "1", "2", "3", "4"}, "15/03/2003"),
       std::nullopt, 10, 7},
      {"a sheet filled exactly: the next asset begins the next sheet",
       Register({"2", "2", "2", "2", "2", "2"}, "15/03/2003"), std::nullopt, 10, 2},
      {"one year's rows, then the Total on the last sheet",
       Register({"3", "1", "7", "2", "4", "5", "6"}, "15/03/2003"), 2004, 3, 4},
      {"a Total that finds the last sheet full begins one of its own",
       Register({"3", "1", "7", "2"}, "15/03/2003"), 2004, 3, 3},
      {"assets of 2,000 rows, each handed on in parts",
       Register({"1999", "1999", "1999", "1999", "1999"}, "01/01/0100"), std::nullopt, 4100, 3},
  };
  for (const auto& test : cases) {
    const std::vector<std::string> csv = Lines(CsvOf(test.reg, test.year));
    const std::vector<Sheet> sheets = SheetsOf(WorkbookOf(test.reg, test.year, test.rowsPerSheet));
    ASSERT_EQ(sheets.size(), test.sheets) << test.what;
    // The heading goes in once and each sheet adds its rows without its own, so equality with the
    // CSV at the end rules out rows lost, repeated or out of order.
    std::vector<std::string> rows = {csv.front()};
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      const Sheet& sheet = sheets[i];
      const std::string name = i == 0 ? "Sheet1" : "Schedule " + std::to_string(i + 1);
      // Everything from the colon on, widths included, is taken from the first sheet, so all the
      // sheets must look the same.
      const std::string look = sheets[0].title.substr(sheets[0].title.find(':'));
      EXPECT_EQ(sheet.title, "sheet " + name + look) << test.what;
      EXPECT_NE(look.find(": frozen A2, bold, titles 1:1, landscape, one page wide; widths "),
                std::string::npos)
          << look;
      // A heading and at least one row: no sheet may be left empty.
      ASSERT_GE(sheet.rows.size(), 2U) << test.what << ": " << name;
      EXPECT_LE(sheet.rows.size(), test.rowsPerSheet) << test.what << ": " << name;
      EXPECT_EQ(sheet.rows.front(), csv.front()) << test.what << ": " << name;
      rows.insert(rows.end(), sheet.rows.begin() + 1, sheet.rows.end());
      if (i + 1 == sheets.size()) break;
      // The next sheet's first asset did not fit on this one, and is not split.
      const std::string next = AssetOf(sheets[i + 1].rows[1]);
      EXPECT_NE(AssetOf(sheet.rows.back()), next) << test.what << ": " << name;
      std::size_t nextRows = 0;
      for (const std::string& row : sheets[i + 1].rows) nextRows += AssetOf(row) == next ? 1 : 0;
      // Shows the break was needed. In the first case sheet 1 has 7 rows with its heading and the
      // next asset has 8, and 15 is more than 10. A Total counts as an asset of one row.
      EXPECT_GT(sheet.rows.size() + nextRows, test.rowsPerSheet) << test.what << ": " << name;
    }
    EXPECT_EQ(rows, csv) << test.what;
    if (test.year) {
      EXPECT_TRUE(rows.back().starts_with("Total,")) << test.what;
    }
  }
}

}  // namespace

namespace {

// A workbook on standard input is copied no further than the limit it is given, and a register
// that cannot be opened says that nothing was written yet.
TEST(WorkbookSheets, StandardInputIsCopiedNoFurtherThanItsLimit) {
  // The four bytes that begin a ZIP file, then 4,096 that are no archive: it is taken for a
  // workbook but cannot be read as one.
  const std::string archive = std::string("PK\x03\x04", 4) + std::string(4096, 'x');
  RegisterSettings settings = Settings(std::nullopt);
  settings.batch.fileName = "-";
  settings.reading.fileName = "-";
  settings.reading.mostSpooledBytes = 1 << 20;
  const std::vector<Column> columns = ScheduleOutputColumns(true);
  const MemoryOutput out;
  const MemoryOutput errors;
  // At 1,024 bytes the 4,100 of the archive pass the limit, a ResourceError. At 1 MiB they are
  // copied whole and the failure is the archive's own, an InputError.
  for (const std::uint64_t limit : {std::uint64_t{1024}, std::uint64_t{1} << 20}) {
    settings.reading.mostSpooledBytes = limit;
    TextByteSource input(archive);
    const auto writer = MakeRowWriter(OutputFormat::Csv, columns, out, nullptr, RowFlow::Streamed);
    try {
      RunRegister(input, settings, *writer, errors);
      ADD_FAILURE() << "no error at " << limit;
    } catch (const RunFailure& failure) {
      EXPECT_TRUE(failure.BeforeAnyOutput()) << limit;
      if (limit == 1024) {
        EXPECT_NE(dynamic_cast<const ResourceError*>(&failure), nullptr);
        EXPECT_STREQ(
            failure.what(),
            "cannot read -: a workbook on standard input of more than 1 KiB, more than "
            "the parts this program reads of one can fill");
      } else {
        EXPECT_NE(dynamic_cast<const InputError*>(&failure), nullptr) << failure.what();
      }
    }
  }
  // Both passes share this output, so neither wrote even a heading row.
  EXPECT_EQ(out.Text(), "");
}

}  // namespace
