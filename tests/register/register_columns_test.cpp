// SPDX-License-Identifier: GPL-3.0-or-later
// A worksheet row's cells as an asset's texts: numbers and dates as they are, texts read as a
// register's texts are (ISO dates, decimal commas), and a cell that holds neither a number nor a
// date where one is needed named in the asset's fault.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "io/io_errors.h"
#include "register/register_columns.h"

namespace {

using namespace depreciation;

// Runs headings and records through RegisterColumns and compares what comes out with tables of
// expected texts and messages. A RegisterColumns is built once from a heading record and fixes
// which column feeds which field; Extract then fills an AssetRecord from a sheet's typed cells or
// from a CSV record's texts. A bad record does not throw: its fault is left in the asset, while
// headings that cannot be used make the constructor throw a UsageError. The last test covers the
// messages themselves, where field names give way to the headings the file uses.
TEST(RegisterColumns, SheetCellsAsAssetTexts) {
  CsvRecord headings;
  // "Note" feeds no field but still takes up column A, so Purchase Date, Value and Life are
  // columns C, D and E, the letters the expected faults name.
  headings.fields = {"Note", "Asset", "Purchase Date", "Value", "Life"};
  // Differs from the record's row 9, so a fault that counted from the headings would not read D9.
  headings.line = 4;
  using Kind = SheetCellKind;
  struct Case {
    const char* what;
    bool decimalComma;
    std::vector<SheetCell> cells;  // Purchase Date, Value, Life
    std::string date;
    std::string value;
    std::string life;
    // When set, the three texts above are not compared, which is why those cases leave them empty.
    std::optional<std::string> fault;
  };
  // Under the decimal comma a text "1.234,56" loses its grouping dot and becomes "1234.56", while
  // a number cell "1234.56" stays as it is, since it was never typed with a comma. The case with
  // all three cells wrong expects one fault only, the Value's, although the date's column comes
  // first.
  const std::vector<Case> cases = {
      {"numbers and a date",
       false,
       {{Kind::Date, "15/03/2003"}, {Kind::Number, "1234.56"}, {Kind::Number, "5"}},
       "15/03/2003",
       "1234.56",
       "5",
       std::nullopt},
      {"a number cell is never read with a decimal comma",
       true,
       {{Kind::Date, "15/03/2003"}, {Kind::Number, "1234.56"}, {Kind::Number, "5"}},
       "15/03/2003",
       "1234.56",
       "5",
       std::nullopt},
      {"texts with a decimal comma and an ISO date",
       true,
       {{Kind::Text, "2003-03-15"}, {Kind::Text, "1.234,56"}, {Kind::Text, "5,0"}},
       "15/03/2003",
       "1234.56",
       "5.0",
       std::nullopt},
      {"an error value where the value is",
       false,
       {{Kind::Date, "15/03/2003"}, {Kind::Other, "#DIV/0!"}, {Kind::Number, "5"}},
       "",
       "",
       "",
       "Value: cell D9 holds #DIV/0!, not a number"},
      {"a boolean where the date is",
       false,
       {{Kind::Other, "TRUE"}, {Kind::Number, "100"}, {Kind::Number, "5"}},
       "",
       "",
       "",
       "Purchase Date: cell C9 holds TRUE, not a date"},
      {"the value's fault comes first, as the calculation's would",
       false,
       {{Kind::Other, "TRUE"}, {Kind::Other, "#N/A"}, {Kind::Other, "#REF!"}},
       "",
       "",
       "",
       "Value: cell D9 holds #N/A, not a number"},
      {"an error value where the life is",
       false,
       {{Kind::Date, "15/03/2003"}, {Kind::Number, "100"}, {Kind::Other, "#REF!"}},
       "",
       "",
       "",
       "Life: cell E9 holds #REF!, not a number"},
      {"a text that is no decimal-comma number",
       true,
       {{Kind::Date, "15/03/2003"}, {Kind::Text, "1,234.56"}, {Kind::Number, "5"}},
       "",
       "",
       "",
       "Value: \"1,234.56\" is not a number with a decimal comma (1.234,56)"},
  };
  for (const Case& c : cases) {
    // Built anew for each case because the dialect is fixed at construction.
    const RegisterColumns columns(headings, "book.xlsx:Sheet1", RegisterDialect{c.decimalComma});
    SheetRecord record;
    record.row = 9;
    // The cells under Note and Asset are both errors in every case. Neither may cause a fault:
    // Note is not read, and the name is taken as shown.
    record.cells = {{Kind::Other, "#N/A"}, {Kind::Other, "#NAME?"}};
    record.cells.insert(record.cells.end(), c.cells.begin(), c.cells.end());
    AssetRecord asset;
    columns.Extract(record, asset);
    EXPECT_EQ(asset.line, 9) << c.what;
    EXPECT_EQ(asset.name, "#NAME?") << c.what << ": a name is what the cell shows";
    EXPECT_EQ(asset.fault, c.fault) << c.what;
    // An asset with a fault promises no more than its line, name and fault here.
    if (c.fault) continue;
    EXPECT_EQ(asset.purchaseDate, c.date) << c.what;
    EXPECT_EQ(asset.value, c.value) << c.what;
    EXPECT_EQ(asset.lifeTime, c.life) << c.what;
  }
}

// The group and account columns of the year-end forms: found as the other headings are, the
// group's heading kept as the file writes it, and asked for only by the forms that use them.
TEST(RegisterColumns, GroupAndAccountColumns) {
  CsvRecord headings;
  // Outer spaces and mixed case are deliberate: a heading matches regardless of either, and the
  // group's heading is reported trimmed but in its own capitals.
  headings.fields = {"Asset", " CATEGORY ",      "Purchase Date",
                     "Value", "expense account", "Accumulated Account"};
  headings.line = 1;
  // The last argument holds the group heading asked for, whether the accounts are wanted, and the
  // life for assets, needed as these headings have no Life column.
  const RegisterColumns columns(headings, "f", {}, {"category", true, "5"});
  EXPECT_EQ(columns.GroupHeading(), "CATEGORY");
  CsvRecord record;
  record.fields = {"Car", "Vehicles", "15/03/2003", "10000", "Expenses:Cars", ""};
  record.line = 2;
  AssetRecord asset;
  columns.Extract(record, asset);
  EXPECT_EQ(asset.group, "Vehicles");
  EXPECT_EQ(asset.expenseAccount, "Expenses:Cars");
  EXPECT_EQ(asset.accumulatedAccount, "");
  // A malformed record still shows its group.
  record.fields = {"Van", "Vans"};
  // Two fields stand against six headings, so the record is at fault. The asset is reused and held
  // "Vehicles" until now, so "Vans" can only have come from this record.
  columns.Extract(record, asset);
  EXPECT_TRUE(asset.fault);
  EXPECT_EQ(asset.group, "Vans");

  // Without being asked for, the columns are ignored, as other columns are.
  const RegisterColumns plain(headings, "f", {}, {std::nullopt, false, "5"});
  // The record was cut to two fields above, so it is filled again in full; the asset below is a
  // fresh one because the first already carries a group and an account.
  record.fields = {"Car", "Vehicles", "15/03/2003", "10000", "Expenses:Cars", ""};
  AssetRecord other;
  plain.Extract(record, other);
  EXPECT_EQ(other.group, "");
  EXPECT_EQ(other.expenseAccount, "");

  struct Refused {
    const char* what;
    std::vector<std::string> fields;
    std::optional<std::string> groupHeading;
    bool accounts;
    std::string message;
  };
  // Each message starts with the file's name and the headings' line, "f:1". For a heading given
  // twice it quotes the later one as the file writes it, so "Category" followed by "category" is
  // reported as "category".
  const std::vector<Refused> refused = {
      {"a group heading the file lacks",
       {"Asset", "Purchase Date", "Value"},
       "Category",
       false,
       "f:1: --group-by: no heading \"Category\""},
      {"a group heading given twice",
       {"Asset", "Category", "Purchase Date", "Value", "category"},
       "Category",
       false,
       "f:1: heading \"category\" names a column that an earlier heading names already"},
      {"an account heading given twice",
       {"Asset", "Purchase Date", "Value", "Expense Account", "EXPENSE ACCOUNT"},
       std::nullopt,
       true,
       "f:1: heading \"EXPENSE ACCOUNT\" names a column that an earlier heading names already"},
  };
  for (const auto& c : refused) {
    // Only the fields change; the line stays 1 from above.
    headings.fields = c.fields;
    try {
      // Building the columns is enough to be refused, with no record read. Any exception but a
      // UsageError escapes the handler and fails the test.
      const RegisterColumns wrong(headings, "f", {}, {c.groupHeading, c.accounts, std::nullopt});
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const UsageError& error) {
      EXPECT_EQ(error.what(), c.message) << c.what;
    }
  }
}

// Messages name the columns as the file heads them, never a heading inside the text at fault.
TEST(RegisterColumns, MessagesNameTheFilesHeadings) {
  const std::vector<FieldHeading> headings = {{"LifeTime(Year)", "Useful Life"}, {"Value", "Cost"}};
  // Only whole words outside quotes are replaced. In the third message the escaped quote does not
  // close the quoted text, so the "Value" after it stays. In the last, "Values" is a longer word
  // and "value" differs in case, so nothing changes.
  const struct {
    const char* message;
    const char* named;
  } cases[] = {
      {"LifeTime(Year): \"\" is not a number", "Useful Life: \"\" is not a number"},
      {"Value: \"Value\" is not a number", "Cost: \"Value\" is not a number"},
      {"Value: \"a \\\" Value\" is not a number", "Cost: \"a \\\" Value\" is not a number"},
      {"Value \"1\" divided by LifeTime(Year) \"0\"", "Cost \"1\" divided by Useful Life \"0\""},
      {"Values and the value stay", "Values and the value stay"},
  };
  for (const auto& c : cases) EXPECT_EQ(NamedByHeadings(c.message, headings), c.named);

  CsvRecord record;
  record.fields = {"Asset", "Purchase Date", " VALUE ", "Useful Life", "Proceeds"};
  record.line = 1;
  const RegisterColumns columns(record, "f");
  EXPECT_TRUE(columns.HasProceeds());
  // Five headings give two entries: those whose wording differs from the field's own name. The
  // check is an ASSERT because the lines below index both.
  ASSERT_EQ(columns.FieldHeadings().size(), 2u);
  EXPECT_EQ(columns.FieldHeadings()[0].heading, "VALUE");
  EXPECT_EQ(columns.FieldHeadings()[1].heading, "Useful Life");
}

}  // namespace
