// SPDX-License-Identifier: GPL-3.0-or-later
// The report and journal forms of the built program: a hand-worked report, the identities of
// the report against the register's own rows on a random register, and what each form refuses.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "csv/csv_reader.h"
#include "program_run.h"
#include "schedule/amount.h"

namespace {

using depreciation::Amount;
using depreciation::ReadAmount;
using depreciation::testing::ProgramRun;
using depreciation::testing::RunProgram;

// Each row brings a case of its own: a quoted name with a comma and a value with a thousands comma
// (Van), a purchase on a leap day, a value without a leading zero (Desk), a date that does not
// exist (Bad), a negative value (Return) and an empty category (New). The expected tables below
// are worked out from these rows, so a change here changes the figures of both the report and the
// journal tests.
constexpr const char* kRegister =
    "Asset,Purchase Date,Value,Life,Category\n"
    "Car,15/03/2003,10000,5,Vehicles\n"
    "\"Van, blue\",29/02/2004,\"1,600.00\",3,Vehicles\n"
    "Desk,01/01/2004,.91,1,Furniture\n"
    "Bad,31/02/2003,100,1,Broken\n"
    "Return,15/03/2003,-400,2,Furniture\n"
    "New,01/06/2005,500,2,\n";

constexpr const char* kBadAssetLines =
    "depreciation-schedule: -:5: asset \"Bad\": conversion error: Purchase Date: \"31/02/2003\" "
    "is not a date (dd/mm/yyyy)\n"
    "depreciation-schedule: 1 of 6 assets failed\n";

// Car: 1,600.00 in 2003, then 2,000.00; Van: 447.36 of 533.33 in 2004 (307 of 366 days), then
// 533.33; Desk: .91 in 2004; Return: -160.00, -200.00, -40.00; New: 146.58 in 2005 (214 days).
TEST(ReportProgram, HandWorkedMovementByGroup) {
  // The heading is asked for in lower case with blanks around it and must still find the column
  // "Category".
  const ProgramRun run =
      RunProgram({"report", "-", "--year", "2005", "--group-by", " category "}, kRegister);
  // One failed asset makes the status 1, yet the report of the other five is written in full. A
  // test that took status 1 to mean empty output would be wrong here.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, kBadAssetLines);
  // Vehicles brings forward 1,600.00 + 2,000.00 for Car and 447.36 for Van, 4,047.36 in all, and
  // charges 2,000.00 + 533.33 = 2,533.33. Furniture nets Desk's .91 against Return: a cost of .91
  // - 400.00 = -399.09. Groups stand in the order the file first names them. Broken keeps a row of
  // zeros though its one asset failed, and New's empty category makes a row with a blank label
  // before the Total.
  EXPECT_EQ(run.out,
            "Category    Cost B/F  Additions  Disposals   Cost C/F  Depreciation B/F    Charge"
            "  On Disposals  Depreciation C/F   NBV B/F   NBV C/F\n"
            "Vehicles   11,600.00        .00        .00  11,600.00          4,047.36  2,533.33"
            "           .00          6,580.69  7,552.64  5,019.31\n"
            "Furniture    -399.09        .00        .00    -399.09           -359.09    -40.00"
            "           .00           -399.09    -40.00       .00\n"
            "Broken           .00        .00        .00        .00               .00       .00"
            "           .00               .00       .00       .00\n"
            "                 .00     500.00        .00     500.00               .00    146.58"
            "           .00            146.58       .00    353.42\n"
            "Total      11,200.91     500.00        .00  11,700.91          3,688.27  2,639.91"
            "           .00          6,328.18  7,512.64  5,372.73\n");
}

// Without --group-by the first column is headed "Register" and the Total is the one row of
// figures.
TEST(ReportProgram, WithoutAGroupTheTotalAlone) {
  // Without a Life column, --life gives every asset its life.
  const ProgramRun run =
      RunProgram({"report", "-", "--year", "2004", "--format", "csv", "--life", "5"},
                 "Asset,Purchase Date,Value\nCar,15/03/2003,10000\n");
  // The program's error output is shown when the status is wrong, since it tells why the run
  // failed.
  EXPECT_EQ(run.status, 0) << run.err;
  // Car has 292 of 365 days in 2003, so 2,000.00 x 292 / 365 = 1,600.00 is brought forward; 2004
  // adds a full 2,000.00, which leaves 10,000.00 - 3,600.00 = 6,400.00. Amounts with a thousands
  // comma must be quoted in CSV, while .00 stands bare.
  EXPECT_EQ(run.out,
            "Register,Cost B/F,Additions,Disposals,Cost C/F,Depreciation B/F,Charge,On Disposals,"
            "Depreciation C/F,NBV B/F,NBV C/F\n"
            "Total,\"10,000.00\",.00,.00,\"10,000.00\",\"1,600.00\",\"2,000.00\",.00,"
            "\"3,600.00\",\"8,400.00\",\"6,400.00\"\n");
}

// Reads the program's CSV output with the project's own reader, so quoted amounts and group names
// come back as single fields. The heading row is included and callers have to pass over it. Only
// the fields are kept: a record's fault is not looked at.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  depreciation::TextByteSource source(text);
  depreciation::CsvReader reader(source);
  std::vector<std::vector<std::string>> rows;
  depreciation::CsvRecord record;
  while (reader.Next(record)) rows.push_back(record.fields);
  return rows;
}

// Turns a printed figure such as "1,600.00" or ".00" back into an amount, so that sums are
// compared as amounts and not as texts.
Amount Figure(const std::string& text) { return ReadAmount(text, "test"); }

// The report's groups against the register's rows of the same assets: the Charge sums the
// year's Depreciation, the NBV C/F the C/F of each asset's last row up to the year, and the
// columns follow from each other.
TEST(ReportProgram, IdentitiesAgainstTheRegisterOnARandomRegister) {
  // The fixed seed gives each run of the same build the same register, so a failure can be
  // repeated.
  std::mt19937 random(2024);
  // The empty category and the one with a comma are there for the blank group and for quoting, in
  // the input as well as in the report.
  const std::vector<std::string> categories = {"Plant", "Vehicles", "", "Office, shared"};
  std::string file = "Asset,Purchase Date,Value,Life,Category\n";
  // The register's rows are matched to their groups through this map, by asset name; the names are
  // numbered and so do not repeat.
  std::map<std::string, std::string> categoryOf;
  for (int i = 0; i < 4000; ++i) {
    const std::string name = "Asset " + std::to_string(i);
    const std::string category = categories[random() % categories.size()];
    categoryOf[name] = category;
    // Days stop at 28 so that each date exists in its month, whatever the year; a single bad date
    // would fail the status checks below. Purchases fall in 1990 to 2029 and lives run from 1 to
    // 25 years. The cast to a signed type comes before the subtraction because the generator's
    // numbers are unsigned: a draw of 5 must give -19,999,995, not wrap round to a huge value. The
    // category is quoted in each row since one of them holds a comma.
    file += name + "," + std::to_string(1 + random() % 28) + "/" +
            std::to_string(1 + random() % 12) + "/" + std::to_string(1990 + random() % 40) + "," +
            std::to_string(static_cast<long>(random() % 200'000'000) - 20'000'000) + "." +
            std::to_string(random() % 10) + "," + std::to_string(1 + random() % 25) + ",\"" +
            category + "\"\n";
  }
  // The register runs with 3 jobs and the reports below with 5, so the figures must agree across
  // different numbers of jobs too.
  const ProgramRun rows = RunProgram({"register", "-", "--format", "csv", "--jobs", "3"}, file);
  ASSERT_EQ(rows.status, 0) << rows.err;
  // In 1995 many assets are not yet bought, 2010 lies in the middle, and 2031 comes after the last
  // possible purchase in 2029, when many lives have ended.
  for (const int year : {1995, 2010, 2031}) {
    std::map<std::string, Amount> charge;
    std::map<std::string, Amount> bookValue;
    std::map<std::string, std::string> lastRow;  // asset: C/F of its last row up to the year
    for (const auto& row : CsvRows(rows.out)) {
      // The heading row must be caught first: std::stoi would throw on the text of its second
      // column. Rows after the year asked for are left out of both sums.
      if (row[0] == "Asset" || std::stoi(row[1]) > year) continue;
      // Later rows of an asset overwrite earlier ones, which relies on the register writing an
      // asset's rows in rising order of years. An asset whose life ended before the year has no
      // row in it, and then its last row still gives the book value.
      lastRow[row[0]] = row[6];
      // Column 4 is the year's depreciation. A category met for the first time starts from a
      // default Amount.
      if (std::stoi(row[1]) == year) charge[categoryOf[row[0]]] += Figure(row[4]);
    }
    // The book values can be added up only after the whole register is read, when it is known
    // which row of each asset is the last.
    for (const auto& [asset, carriedForward] : lastRow) {
      bookValue[categoryOf[asset]] += Figure(carriedForward);
    }
    const ProgramRun report = RunProgram({"report", "-", "--year", std::to_string(year), "--format",
                                          "csv", "--group-by", "Category", "--jobs", "5"},
                                         file);
    ASSERT_EQ(report.status, 0) << report.err;
    const auto table = CsvRows(report.out);
    // The table has the heading row, one row for each of the four categories and the Total: six
    // rows. The later loop indexes by this shape, so a wrong size ends the test.
    ASSERT_EQ(table.size(), 2 + categories.size()) << "every group, even one without figures";
    for (std::size_t r = 1; r < table.size(); ++r) {
      // The figures lose the label column, so f[0] to f[3] are the cost (B/F, additions,
      // disposals, C/F), f[4] to f[7] the depreciation (B/F, charge, on disposals, C/F), and f[8]
      // and f[9] the net book values B/F and C/F.
      std::vector<Amount> f;
      for (std::size_t c = 1; c < table[r].size(); ++c) f.push_back(Figure(table[r][c]));
      const std::string& group = table[r][0];
      const std::string what = group + " in " + std::to_string(year);
      // These four identities hold within a row, so they are checked for the Total as well as for
      // the groups.
      EXPECT_EQ(f[3], f[0] + f[1] - f[2]) << what;
      EXPECT_EQ(f[7], f[4] + f[5] - f[6]) << what;
      EXPECT_EQ(f[8], f[0] - f[4]) << what;
      EXPECT_EQ(f[9], f[3] - f[7]) << what;
      // The sums from the register are kept by category and have no entry for the Total; going on
      // would compare it with an empty sum.
      if (group == "Total") continue;
      EXPECT_EQ(f[5], charge[group]) << what;
      EXPECT_EQ(f[9], bookValue[group]) << what;
    }
  }
}

// 1,000 assets of 99,999,999,999,999.99 each can be held singly, but their sum,
// 99,999,999,999,999,990.00, cannot. The message has to give that sum exactly, not a wrapped or
// capped figure.
TEST(ReportProgram, ASumBeyondTheRangeOfAmountsWritesNoReport) {
  std::string file = "Asset,Purchase Date,Value,Life\n";
  for (int i = 0; i < 1000; ++i) file += "Big,01/01/2004,99999999999999.99,1\n";
  const ProgramRun run = RunProgram({"report", "-", "--year", "2004"}, file);
  EXPECT_EQ(run.status, 1);
  // The sums have to be known to fit before the first byte is written, so a failed report leaves
  // no half table behind.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "depreciation-schedule: Total, Additions: the sum 99,999,999,999,999,990.00 is "
            "beyond the largest amount that can be held\n");
  // The thousand assets share the name "Big", so grouping by Asset makes one group of them and one
  // of Small. The message must then name the group that is too large instead of the Total.
  file += "Small,01/01/2004,1,1\n";
  const ProgramRun grouped =
      RunProgram({"report", "-", "--year", "2004", "--group-by", "Asset"}, file);
  EXPECT_EQ(grouped.err,
            "depreciation-schedule: group \"Big\", Additions: the sum 99,999,999,999,999,990.00 is "
            "beyond the largest amount that can be held\n");
}

// The same register and year go through the journal twice, by asset as CSV and by group in the
// ledger form.
TEST(JournalProgram, OneEntryPerAssetOrPerGroup) {
  const ProgramRun perAsset = RunProgram({"journal", "-", "--year", "2004"}, kRegister);
  EXPECT_EQ(perAsset.status, 1);
  EXPECT_EQ(perAsset.err, kBadAssetLines);
  // An entry is two rows of equal amount, one debit and one credit. Return's charge is -200.00;
  // the amount is written positive and the accounts change sides. New is bought in 2005 and Bad
  // failed, so neither has an entry. Amounts are plain numbers here, 2000.00 and 0.91, where the
  // report prints 2,000.00 and .91.
  EXPECT_EQ(perAsset.out,
            "Date,Description,Account,Debit,Credit\n"
            "2004-12-31,Depreciation 2004: Car,Expenses:Depreciation,2000.00,\n"
            "2004-12-31,Depreciation 2004: Car,Assets:Accumulated-Depreciation,,2000.00\n"
            "2004-12-31,\"Depreciation 2004: Van, blue\",Expenses:Depreciation,447.36,\n"
            "2004-12-31,\"Depreciation 2004: Van, blue\",Assets:Accumulated-Depreciation,,447.36\n"
            "2004-12-31,Depreciation 2004: Desk,Expenses:Depreciation,0.91,\n"
            "2004-12-31,Depreciation 2004: Desk,Assets:Accumulated-Depreciation,,0.91\n"
            "2004-12-31,Depreciation 2004: Return,Assets:Accumulated-Depreciation,200.00,\n"
            "2004-12-31,Depreciation 2004: Return,Expenses:Depreciation,,200.00\n");
  const ProgramRun perGroup = RunProgram(
      {"journal", "-", "--year", "2004", "--group-by", "Category", "--format", "ledger",
       "--expense-account", "Expenses:AfA", "--accumulated-account", "Assets:Kumulierte AfA"},
      kRegister);
  EXPECT_EQ(perGroup.status, 1);
  // Vehicles adds 2,000.00 and 447.36; Furniture is .91 - 200.00 = -199.09, so its accounts swap,
  // the positive amount still first. Groups without a charge in 2004 have no entry. Two spaces
  // stand between account and amount because an account name may itself hold single spaces, as
  // "Kumulierte AfA" does.
  EXPECT_EQ(perGroup.out,
            "2004-12-31 Depreciation 2004: Vehicles\n"
            "    Expenses:AfA  2447.36\n"
            "    Assets:Kumulierte AfA  -2447.36\n"
            "\n"
            "2004-12-31 Depreciation 2004: Furniture\n"
            "    Assets:Kumulierte AfA  199.09\n"
            "    Expenses:AfA  -199.09\n"
            "\n");
}

TEST(JournalProgram, AGroupWhoseAssetsPostToDifferentAccounts) {
  // Car leaves its Expense Account empty and so takes the default, while Van names its own; the
  // two therefore disagree within one group.
  const std::string file =
      "Asset,Purchase Date,Value,Life,Category,Expense Account\n"
      "Car,01/01/2004,100,5,Vehicles,\n"
      "Van,01/01/2004,100,5,Vehicles,Expenses:Vans\n";
  const ProgramRun run =
      RunProgram({"journal", "-", "--year", "2004", "--group-by", "Category"}, file);
  // The conflict is refused with status 2 and no output. The message names two assets that differ,
  // with their lines and accounts, so that the user can find both rows.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "depreciation-schedule: group \"Vehicles\" has assets of different accounts, so no "
            "one entry can post it: asset \"Car\" (line 2) posts to \"Expenses:Depreciation\" "
            "and \"Assets:Accumulated-Depreciation\", asset \"Van\" (line 3) to "
            "\"Expenses:Vans\" and \"Assets:Accumulated-Depreciation\"\n");

  const ProgramRun semicolon =
      RunProgram({"journal", "-", "--year", "2004", "--group-by", "Category", "--format", "ledger"},
                 "Asset,Purchase Date,Value,Life,Category\nCar,01/01/2004,100,5,Cars; vans\n");
  // Here the status is 1, unlike the conflict of accounts above, though again no entry is written.
  EXPECT_EQ(semicolon.status, 1);
  EXPECT_EQ(semicolon.out, "");
  EXPECT_EQ(semicolon.err,
            "depreciation-schedule: -: group \"Cars; vans\": Category: \"Cars; vans\" holds "
            "\";\", which ends a description in hledger\n");
}

// Under the rules: Car is disposed of on 14/03/2008 (73 days charged in 2008, 398.91); Press
// stops at its residual of 1,000.00; Old is disposed of on 01/06/2005. With the year end 31/03,
// FY 2006 runs from 01/04/2005 to 31/03/2006: Car and Old have 93.15 (17 days) in FY 2003 and
// 2,000.00 in FY 2004 and FY 2005, Old 334.25 (61 days) in FY 2006, the year it leaves.
TEST(ReportProgram, HandWorkedUnderTheRules) {
  // Old's disposal in 2005 comes before the calendar year 2008 but within the financial year 2006,
  // so the two reports below see it differently.
  const std::string file =
      "Asset,Purchase Date,Value,Life,Residual,Disposal Date,Category\n"
      "Car,15/03/2003,10000,5,,14/03/2008,Vehicles\n"
      "Press,15/03/2003,10000,3,1000,,Plant\n"
      "Lathe,15/05/2004,12000,3,,,Plant\n"
      "Old,15/03/2003,10000,5,,01/06/2005,Vehicles\n";
  const std::string headings =
      "Category,Cost B/F,Additions,Disposals,Cost C/F,Depreciation B/F,Charge,On Disposals,"
      "Depreciation C/F,NBV B/F,NBV C/F\n";
  const ProgramRun calendar = RunProgram(
      {"report", "-", "--year", "2008", "--group-by", "Category", "--format", "csv"}, file);
  EXPECT_EQ(calendar.status, 0) << calendar.err;
  // Car brings forward 1,600.00 + 4 x 2,000.00 = 9,600.00 and is charged 2,000.00 x 73 / 366 =
  // 398.91, the day of disposal not counted; the whole 9,998.91 then leaves under On Disposals.
  // Old left in 2005 and is no longer in the cost. Plant keeps its two finished assets at cost,
  // with Press's residual of 1,000.00 as the book value.
  EXPECT_EQ(calendar.out,
            headings +
                "Vehicles,\"10,000.00\",.00,\"10,000.00\",.00,\"9,600.00\",398.91,\"9,998.91\",.00,"
                "400.00,.00\n"
                "Plant,\"22,000.00\",.00,.00,\"22,000.00\",\"21,000.00\",.00,.00,\"21,000.00\","
                "\"1,000.00\",\"1,000.00\"\n"
                "Total,\"32,000.00\",.00,\"10,000.00\",\"22,000.00\",\"30,600.00\",398.91,"
                "\"9,998.91\",\"21,000.00\",\"1,400.00\",\"1,000.00\"\n");
  const ProgramRun march = RunProgram({"report", "-", "--year", "2006", "--year-end", "31/03",
                                       "--group-by", "Category", "--format", "csv"},
                                      file);
  EXPECT_EQ(march.status, 0) << march.err;
  // Press spreads 10,000 - 1,000 = 9,000 over 3 years, 3,000.00 a year. It brings forward 139.73 +
  // 6,000.00, so 2,860.27 is left for this year; with Lathe's 4,000.00 that is Plant's 6,860.27.
  // Old's 4,093.15 + 334.25 = 4,427.40 goes out with its cost.
  EXPECT_EQ(march.out,
            headings +
                "Vehicles,\"20,000.00\",.00,\"10,000.00\",\"10,000.00\",\"8,186.30\",\"2,334.25\","
                "\"4,427.40\",\"6,093.15\",\"11,813.70\",\"3,906.85\"\n"
                "Plant,\"22,000.00\",.00,.00,\"22,000.00\",\"9,657.54\",\"6,860.27\",.00,"
                "\"16,517.81\",\"12,342.46\",\"5,482.19\"\n"
                "Total,\"42,000.00\",.00,\"10,000.00\",\"32,000.00\",\"17,843.84\",\"9,194.52\","
                "\"4,427.40\",\"22,610.96\",\"24,156.16\",\"9,389.04\"\n");
  const ProgramRun journal = RunProgram(
      {"journal", "-", "--year", "2006", "--year-end", "31/03", "--group-by", "Category"}, file);
  EXPECT_EQ(journal.status, 0) << journal.err;
  // The Vehicles entry is 2,000.00, Car's charge alone, where the report shows 2,334.25 for the
  // group: the other 334.25 is in Old's own entries. The disposal balances: 4,427.40 + 5,572.60 =
  // 10,000.00. Group entries carry the last day of the financial year, 31/03/2006.
  EXPECT_EQ(journal.out,
            "Date,Description,Account,Debit,Credit\n"
            "2006-03-31,Depreciation 2006: Vehicles,Expenses:Depreciation,2000.00,\n"
            "2006-03-31,Depreciation 2006: Vehicles,Assets:Accumulated-Depreciation,,2000.00\n"
            "2006-03-31,Depreciation 2006: Plant,Expenses:Depreciation,6860.27,\n"
            "2006-03-31,Depreciation 2006: Plant,Assets:Accumulated-Depreciation,,6860.27\n"
            // Old, disposed of in the year, in entries of its own after the groups': its charge
            // on the disposal's date, then the disposal, a loss of its book value with no proceeds.
            "2005-06-01,Depreciation 2006: Old,Expenses:Depreciation,334.25,\n"
            "2005-06-01,Depreciation 2006: Old,Assets:Accumulated-Depreciation,,334.25\n"
            "2005-06-01,Disposal of Old,Assets:Accumulated-Depreciation,4427.40,\n"
            "2005-06-01,Disposal of Old,Assets:Fixed-Assets,,10000.00\n"
            "2005-06-01,Disposal of Old,Income:Disposal-Gain-Loss,5572.60,\n");
}

TEST(YearEndProgram, UsageErrors) {
  // The register itself has no errors, so each refusal below comes from the arguments.
  const std::string file = "Asset,Purchase Date,Value\nCar,15/03/2003,10000\n";
  const std::string hint = " (see depreciation-schedule --help)\n";
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {"report without a year", {"report", "-"}, "report needs --year YYYY" + hint},
      {"journal without a year", {"journal", "-"}, "journal needs --year YYYY" + hint},
      {"a group the file lacks",
       {"report", "-", "--year", "2004", "--group-by", "Category"},
       "-:1: --group-by: no heading \"Category\"\n"},
      {"an empty group heading",
       {"journal", "-", "--year", "2004", "--group-by="},
       "--group-by: the heading is empty" + hint},
      {"a workbook journal",
       {"journal", "-", "--year", "2004", "--format", "xlsx"},
       "--format: \"xlsx\" is not csv, ledger or beancount" + hint},
      {"a journal to a file of no name",
       {"journal", "-", "--year", "2004", "--output", ""},
       "--output: the file name is empty" + hint},
      {"a journal option for the report",
       {"report", "-", "--year", "2004", "--currency", "EUR"},
       "\"--currency\" is not an option of this form" + hint},
      {"beancount without a currency",
       {"journal", "-", "--year", "2004", "--format", "beancount"},
       "--currency is required for a beancount journal, whose amounts all have one" + hint},
      {"a commodity on CSV amounts",
       {"journal", "-", "--year", "2004", "--currency", "EUR"},
       "--currency: \"EUR\" is for the ledger and beancount journals; CSV amounts are plain "
       "numbers" +
           hint},
      {"an account beancount cannot carry",
       {"journal", "-", "--year", "2004", "--format", "beancount", "--currency", "EUR",
        "--expense-account", "Aufwand:AfA"},
       "--expense-account: \"Aufwand:AfA\" is not a beancount account (Assets, Liabilities, "
       "Equity, Income or Expenses, then components after \":\", each beginning with a capital "
       "or a digit and holding letters, digits and \"-\": Expenses:Depreciation)" +
           hint},
      {"an empty account",
       {"journal", "-", "--year", "2004", "--accumulated-account", ""},
       "--accumulated-account: the account is empty" + hint},
      {"a year ledger cannot read",
       {"journal", "-", "--year", "1399", "--format", "ledger"},
       "--year: 1399 is before 1400, the first year this journal format reads" + hint},
  };
  // Each case must stop with status 2 before anything reaches standard output, and the whole error
  // output is compared, so a second message would fail the test as well.
  for (const auto& c : cases) {
    const ProgramRun run = RunProgram(c.arguments, file);
    EXPECT_EQ(run.status, 2) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    EXPECT_EQ(run.err, "depreciation-schedule: " + c.message) << c.what;
  }
}

}  // namespace
