// SPDX-License-Identifier: GPL-3.0-or-later
// The whole life of an asset in a register, worked by hand: land never depreciated, a machine
// in service after its purchase, assets taken on part-depreciated, disposals before use and with
// a gain or a loss; the life column never guessed; each fault of each new column.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "csv/csv_reader.h"
#include "io/byte_source.h"
#include "program_run.h"
#include "schedule/amount.h"

namespace {

using depreciation::Amount;
using depreciation::testing::ProgramRun;
using depreciation::testing::RunProgram;

// Feeds registers to the program on standard input and compares rows, reports, journals and errors
// with figures worked by hand. One register, kLifecycle, serves the row, report and journal tests,
// so a change to an asset in it can alter the expected text of all three. Later tests build small
// files around one rule or fault each. The last one makes large random registers and, having no
// figures to compare, checks the sums that must hold between the columns of a report.
constexpr const char* kPrefix = "depreciation-schedule: ";

// Land: bought for 340,000.00, never depreciated, sold on 30/06/2024 for 400,000.00: a gain of
// 60,000.00. Machine: bought 15/06/2023, in service 15/09/2023: 3,000.00 × 108 / 365 = 887.67
// in 2023, the last row counting 257 days of 2027 to 14/09. Taken: bought 15/03/2019 for
// 10,000.00 over 5 years, 5,000.00 accumulated to 2022 in the earlier books (the rules would
// have given 7,600.00): 2023 charges 2,000.00, the last row the 3,000.00 left. Spent: its life
// ended before its Opening Year: no rows, carried at nothing. Early: disposed of before its
// in-service date: no rows, a loss of 4,900.00 against proceeds of 100.00. Lossy: residual
// 1,000.00, disposed of 30/06/2024 at a book value of 3,709.84 for 3,000.00: a loss of 709.84.
// Neg: a negative value.
constexpr const char* kLifecycle =
    "Asset,Purchase Date,Value,Useful Life,Residual,Disposal Date,In Service,Opening Year,"
    "Opening Accumulated,Proceeds\n"
    "Land,01/01/2020,340000,none,,30/06/2024,,,,400000\n"
    "Machine,15/06/2023,12000,4,,,15/09/2023,,,\n"
    "Taken,15/03/2019,10000,5,,,,2022,5000,\n"
    "Spent,15/03/2015,10000,5,,,,2022,10000,\n"
    "Early,01/02/2024,5000,5,,01/03/2024,01/04/2024,,,100\n"
    "Lossy,01/01/2021,10000,5,1000,30/06/2024,,,,3000\n"
    "Neg,01/01/2022,-1000,2,,,,,,\n";

// Land, Spent and Early have no rows, and that is no failure: the status is still 0. Lossy charges
// (10,000.00 - 1,000.00) / 5 = 1,800.00 a year; in 2024 it counts 181 days, up to the day before
// the disposal, so 1,800.00 × 181 / 366 = 890.16. Neg uses up its life on 31/12/2023 and still
// gets a row for 2024 with 0 days and no charge.
TEST(LifecycleProgram, HandWorkedRegister) {
  const ProgramRun run = RunProgram({"register", "-", "--format", "csv"}, kLifecycle);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Asset,Year,B/F,Day,Depreciation,Accumulate,C/F\n"
            "Machine,2023,\"12,000.00\",108,887.67,887.67,\"11,112.33\"\n"
            "Machine,2024,\"11,112.33\",366,\"3,000.00\",\"3,887.67\",\"8,112.33\"\n"
            "Machine,2025,\"8,112.33\",365,\"3,000.00\",\"6,887.67\",\"5,112.33\"\n"
            "Machine,2026,\"5,112.33\",365,\"3,000.00\",\"9,887.67\",\"2,112.33\"\n"
            "Machine,2027,\"2,112.33\",257,\"2,112.33\",\"12,000.00\",.00\n"
            "Taken,2023,\"5,000.00\",365,\"2,000.00\",\"7,000.00\",\"3,000.00\"\n"
            "Taken,2024,\"3,000.00\",74,\"3,000.00\",\"10,000.00\",.00\n"
            "Lossy,2021,\"10,000.00\",365,\"1,800.00\",\"1,800.00\",\"8,200.00\"\n"
            "Lossy,2022,\"8,200.00\",365,\"1,800.00\",\"3,600.00\",\"6,400.00\"\n"
            "Lossy,2023,\"6,400.00\",365,\"1,800.00\",\"5,400.00\",\"4,600.00\"\n"
            "Lossy,2024,\"4,600.00\",181,890.16,\"6,290.16\",\"3,709.84\"\n"
            "Neg,2022,\"-1,000.00\",365,-500.00,-500.00,-500.00\n"
            "Neg,2023,-500.00,365,-500.00,\"-1,000.00\",.00\n"
            "Neg,2024,.00,0,.00,\"-1,000.00\",.00\n");
}

// Assets without rows in the schedule still have a line here, since their cost is carried, added
// or disposed of. Early is both an addition and a disposal of 2024, with nothing brought or
// carried forward. Gain/Loss is the proceeds less the cost disposed of net of its depreciation:
// for Lossy 3,000.00 - (10,000.00 - 6,290.16) = -709.84. The Total adds up each column, the gains
// and losses included: 60,000.00 - 4,900.00 - 709.84 = 54,390.16.
TEST(LifecycleProgram, HandWorkedReportInDetail) {
  const ProgramRun run =
      RunProgram({"report", "-", "--year", "2024", "--detail", "--format", "csv"}, kLifecycle);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Register,Asset,Cost B/F,Additions,Disposals,Cost C/F,Depreciation B/F,Charge,"
            "On Disposals,Depreciation C/F,NBV B/F,NBV C/F,Proceeds,Gain/Loss\n"
            ",Land,\"340,000.00\",.00,\"340,000.00\",.00,.00,.00,.00,.00,\"340,000.00\",.00,"
            "\"400,000.00\",\"60,000.00\"\n"
            ",Machine,\"12,000.00\",.00,.00,\"12,000.00\",887.67,\"3,000.00\",.00,\"3,887.67\","
            "\"11,112.33\",\"8,112.33\",.00,.00\n"
            ",Taken,\"10,000.00\",.00,.00,\"10,000.00\",\"7,000.00\",\"3,000.00\",.00,"
            "\"10,000.00\",\"3,000.00\",.00,.00,.00\n"
            ",Spent,\"10,000.00\",.00,.00,\"10,000.00\",\"10,000.00\",.00,.00,\"10,000.00\",.00,"
            ".00,.00,.00\n"
            ",Early,.00,\"5,000.00\",\"5,000.00\",.00,.00,.00,.00,.00,.00,.00,100.00,"
            "\"-4,900.00\"\n"
            ",Lossy,\"10,000.00\",.00,\"10,000.00\",.00,\"5,400.00\",890.16,\"6,290.16\",.00,"
            "\"4,600.00\",.00,\"3,000.00\",-709.84\n"
            ",Neg,\"-1,000.00\",.00,.00,\"-1,000.00\",\"-1,000.00\",.00,.00,\"-1,000.00\",.00,.00,"
            ".00,.00\n"
            "Total,,\"381,000.00\",\"5,000.00\",\"355,000.00\",\"31,000.00\",\"22,287.67\","
            "\"6,890.16\",\"6,290.16\",\"22,887.67\",\"358,712.33\",\"8,112.33\",\"403,100.00\","
            "\"54,390.16\"\n");
  // Taken was carried at 5,000.00 into 2023: its Depreciation B/F is the opening accumulated.
  const ProgramRun taken =
      RunProgram({"report", "-", "--year", "2023", "--detail", "--format", "csv"}, kLifecycle);
  EXPECT_NE(taken.out.find(",Taken,\"10,000.00\",.00,.00,\"10,000.00\",\"5,000.00\",\"2,000.00\""),
            std::string::npos)
      << taken.out;
}

// Groups come in the order in which the register first names them, Plant before Land, so C moves
// ahead of B. A group's own line follows its assets and leaves the Asset cell empty. The register
// has no Proceeds column, and the report then has no Proceeds and Gain/Loss columns either.
TEST(LifecycleProgram, GroupedDetailShowsEachGroupsAssetsBeforeIt) {
  const ProgramRun run = RunProgram({"report", "-", "--year", "2024", "--detail", "--group-by",
                                     "Category", "--format", "csv", "--life", "5"},
                                    "Asset,Purchase Date,Value,Category\n"
                                    "A,01/01/2024,100,Plant\n"
                                    "B,01/01/2024,200,Land\n"
                                    "C,01/01/2024,300,Plant\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Category,Asset,Cost B/F,Additions,Disposals,Cost C/F,Depreciation B/F,Charge,"
            "On Disposals,Depreciation C/F,NBV B/F,NBV C/F\n"
            "Plant,A,.00,100.00,.00,100.00,.00,20.00,.00,20.00,.00,80.00\n"
            "Plant,C,.00,300.00,.00,300.00,.00,60.00,.00,60.00,.00,240.00\n"
            "Plant,,.00,400.00,.00,400.00,.00,80.00,.00,80.00,.00,320.00\n"
            "Land,B,.00,200.00,.00,200.00,.00,40.00,.00,40.00,.00,160.00\n"
            "Land,,.00,200.00,.00,200.00,.00,40.00,.00,40.00,.00,160.00\n"
            "Total,,.00,600.00,.00,600.00,.00,120.00,.00,120.00,.00,480.00\n");
}

// The entries follow the order of the register, not of their dates: Early's of 1 March stands
// after those of 31 December. Each entry adds up to zero; for Lossy 6,290.16 + 3,000.00 -
// 10,000.00 + 709.84 = 0. A gain is therefore posted as a negative amount and a loss as a positive
// one. Lossy's last charge is dated on its disposal and comes before it, and assets with no charge
// in 2024 get no depreciation entry.
TEST(LifecycleProgram, HandWorkedJournalPostsTheDisposals) {
  const ProgramRun run =
      RunProgram({"journal", "-", "--year", "2024", "--format", "ledger", "--asset-account",
                  "Assets:Plant", "--gain-loss-account", "Income:Sales-Of-Assets"},
                 kLifecycle);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "2024-06-30 Disposal of Land\n"
            "    Assets:Disposal-Proceeds  400000.00\n"
            "    Assets:Plant  -340000.00\n"
            "    Income:Sales-Of-Assets  -60000.00\n\n"
            "2024-12-31 Depreciation 2024: Machine\n"
            "    Expenses:Depreciation  3000.00\n"
            "    Assets:Accumulated-Depreciation  -3000.00\n\n"
            "2024-12-31 Depreciation 2024: Taken\n"
            "    Expenses:Depreciation  3000.00\n"
            "    Assets:Accumulated-Depreciation  -3000.00\n\n"
            "2024-03-01 Disposal of Early\n"
            "    Assets:Disposal-Proceeds  100.00\n"
            "    Assets:Plant  -5000.00\n"
            "    Income:Sales-Of-Assets  4900.00\n\n"
            "2024-06-30 Depreciation 2024: Lossy\n"
            "    Expenses:Depreciation  890.16\n"
            "    Assets:Accumulated-Depreciation  -890.16\n\n"
            "2024-06-30 Disposal of Lossy\n"
            "    Assets:Accumulated-Depreciation  6290.16\n"
            "    Assets:Disposal-Proceeds  3000.00\n"
            "    Assets:Plant  -10000.00\n"
            "    Income:Sales-Of-Assets  709.84\n\n");
  // The register's account columns take precedence, each checked as the others are.
  const ProgramRun columns = RunProgram(
      {"journal", "-", "--year", "2024", "--format", "beancount", "--currency", "EUR"},
      "Asset,Purchase Date,Value,Life,Disposal Date,Proceeds,Asset Account,Proceeds Account\n"
      "Van,01/01/2024,1000,none,01/02/2024,1200,Assets:Vans,Assets:Bank\n"
      "Car,01/01/2024,1000,none,01/02/2024,1200,assets:cars,\n");
  EXPECT_EQ(columns.status, 1);
  EXPECT_EQ(columns.out,
            "2024-02-01 * \"Disposal of Van\"\n"
            "  Assets:Bank  1200.00 EUR\n"
            "  Assets:Vans  -1000.00 EUR\n"
            "  Income:Disposal-Gain-Loss  -200.00 EUR\n\n");
  EXPECT_NE(columns.err.find("-:3: asset \"Car\": conversion error: Asset Account: "
                             "\"assets:cars\" is not a beancount account"),
            std::string::npos)
      << columns.err;
}

// A heading that is nearly right must not be taken for the life, nor may a default life step in.
// The refusal comes before any output and has status 2, as for a usage error, in each of the three
// forms.
TEST(LifecycleProgram, TheLifeIsNeverGuessed) {
  const std::string noLife = "Asset,Purchase Date,Value,Useful life (Years)x\nA,01/01/2024,100,5\n";
  for (const char* form : {"register", "report", "journal"}) {
    std::vector<std::string> arguments = {form, "-"};
    // The report and the journal are given a year so that the missing life is the one thing wrong
    // with the run.
    if (std::string(form) != "register") arguments.insert(arguments.end(), {"--year", "2024"});
    const ProgramRun run = RunProgram(arguments, noLife);
    EXPECT_EQ(run.status, 2) << form;
    EXPECT_EQ(run.out, "") << form;
    EXPECT_EQ(run.err, std::string(kPrefix) +
                           "-:1: no life column (a heading \"Life\", \"LifeTime(Year)\", \"Life "
                           "(years)\", \"Useful Life\" or \"Useful Life (years)\"; the headings "
                           "are \"Asset\", \"Purchase Date\", \"Value\", \"Useful life "
                           "(Years)x\"); --life YEARS gives every asset one life\n")
        << form;
  }
  // Every heading of the life is found; --life fills the empty cells alone.
  for (const char* heading :
       {"Life", "LifeTime(Year)", " life (years) ", "USEFUL LIFE", "Useful Life (years)"}) {
    // Headings match whatever their case and with blanks around them. A keeps its own life of 1
    // although --life says 2, and charges 100.00 in 2024; B has an empty cell, takes the 2 years
    // and charges 50.00 in each.
    const ProgramRun run = RunProgram({"register", "-", "--format", "csv", "--life", "2"},
                                      "Asset,Purchase Date,Value," + std::string(heading) +
                                          "\nA,01/01/2024,100,1\nB,01/01/2024,100,\n");
    EXPECT_EQ(run.status, 0) << heading << run.err;
    EXPECT_EQ(run.out,
              "Asset,Year,B/F,Day,Depreciation,Accumulate,C/F\n"
              "A,2024,100.00,366,100.00,100.00,.00\n"
              "A,2025,.00,0,.00,100.00,.00\n"
              "B,2024,100.00,366,50.00,50.00,50.00\n"
              "B,2025,50.00,365,50.00,100.00,.00\n"
              "B,2026,.00,0,.00,100.00,.00\n")
        << heading;
  }
  // With a life column but no --life, an empty cell is a fault of that asset alone. The run ends
  // with status 1, not 2, and the message uses the heading as the file has it.
  const ProgramRun empty = RunProgram({"register", "-", "--format", "csv"},
                                      "Asset,Purchase Date,Value,Useful Life\nA,01/01/2024,100,\n");
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.err, std::string(kPrefix) +
                           "-:2: asset \"A\": conversion error: Useful Life: \"\" is not a "
                           "number\n" +
                           kPrefix + "1 of 1 assets failed\n");
  // Before a register, a bad --life is a usage error with status 2, whereas a life of 0 for a
  // single asset ends with status 1. The input has none of the other columns, yet the message is
  // about the option, so the option is checked before the headings.
  for (const auto& [life, message] : std::vector<std::pair<std::string, std::string>>{
           {"0",
            "--life: \"0\": a life of 0 years cannot be depreciated; --life none is for assets "
            "never depreciated"},
           {"2.5", "--life: \"2.5\" is not a life time; it is a whole number of years"},
           {"x", "--life: \"x\" is not a number"}}) {
    const ProgramRun refused = RunProgram({"register", "-", "--life", life}, "Asset\n");
    EXPECT_EQ(refused.status, 2) << life;
    EXPECT_EQ(refused.err, kPrefix + message + " (see depreciation-schedule --help)\n") << life;
  }
}

// Each fault of each new column fails its asset with a conversion error naming the column as the
// file heads it and the text; the other assets go on.
TEST(LifecycleProgram, EachFaultOfEachColumn) {
  // "residual" is in small letters and "In Service Date" is longer than the heading used above, so
  // the messages show that the file's own headings are repeated.
  const std::string headings =
      "Asset,Purchase Date,Value,Life,residual,Disposal Date,In Service Date,Opening Year,"
      "Opening Accumulated,Proceeds\n";
  // Some cases sit right at a limit. A disposal on 31/12/2020 is refused beside Opening Year 2020,
  // since it must come after the end of that year. An opening figure of 95 is below the value of
  // 100 but above 100 - 10 = 90.00, the most that can be depreciated. The last proceeds end in the
  // letter O, not a zero.
  const struct {
    const char* record;
    std::string message;
  } cases[] = {
      {"A,01/01/2020,100,NONE,10,,,,,",
       "conversion error: residual: \"10\" is given, but Life is \"none\": the asset is never "
       "depreciated"},
      {"A,01/01/2020,100,none,,31/12/2019,,,,",
       "conversion error: Disposal Date: \"31/12/2019\" is before the purchase date 01/01/2020"},
      {"A,01/01/2020,100,none,,,02/01/2020,,,",
       "conversion error: In Service Date: \"02/01/2020\" is given, but Life is \"none\": the "
       "asset is never depreciated"},
      {"A,01/01/2020,100,none,,,,2020,10,",
       "conversion error: Opening Year: \"2020\" is given, but Life is \"none\": the asset is "
       "never depreciated"},
      {"A,01/01/2020,100,5,,,31/12/2019,,,",
       "conversion error: In Service Date: \"31/12/2019\" is before the purchase date 01/01/2020"},
      {"A,01/01/2020,100,5,,,1/13/2020,,,",
       "conversion error: In Service Date: \"1/13/2020\" is not a date (dd/mm/yyyy)"},
      {"A,01/01/2020,100,5,,,,2020,,",
       "conversion error: Opening Accumulated: none is given beside Opening Year \"2020\"; the "
       "two are given together"},
      {"A,01/01/2020,100,5,,,,,10,",
       "conversion error: Opening Year: none is given beside Opening Accumulated \"10\"; the two "
       "are given together"},
      {"A,01/01/2020,100,5,,,,20x,10,",
       "conversion error: Opening Year: \"20x\" is not a year from 100 to 9999"},
      {"A,01/01/2020,100,5,,,,2019,10,",
       "conversion error: Opening Year: \"2019\" is before 2020, the fiscal year in which its "
       "depreciation starts"},
      {"A,01/01/2020,100,5,,,31/12/2020,2019,10,",
       "conversion error: Opening Year: \"2019\" is before 2020, the fiscal year in which its "
       "depreciation starts"},
      {"A,01/01/2020,100,5,10,,,2020,95,",
       "conversion error: Opening Accumulated: \"95\" is larger in size than the value less the "
       "residual, 90.00"},
      {"A,01/01/2020,100,5,,,,2020,-10,",
       "conversion error: Opening Accumulated: \"-10\" is of the opposite sign to the value less "
       "the residual, 100.00"},
      {"A,01/01/2020,100,5,,,,2020,1x,",
       "conversion error: Opening Accumulated: \"1x\" is not a number"},
      {"A,01/01/2020,100,5,,31/12/2020,,2020,10,",
       "conversion error: Disposal Date: \"31/12/2020\" is not after 31/12/2020, the end of "
       "Opening Year \"2020\""},
      {"A,01/01/2020,100,5,,,,,,50",
       "conversion error: Proceeds: \"50\" is given, but no Disposal Date"},
      {"A,01/01/2020,100,5,,01/01/2021,,,,5O",
       "conversion error: Proceeds: \"5O\" is not a number"},
      {"A,01/01/2020,100,0,,,,,,",
       "floating-point error: Life: \"0\": a life of 0 years cannot be depreciated; Life \"none\" "
       "is for an asset never depreciated"},
  };
  for (const auto& c : cases) {
    // B is never depreciated and so adds no rows, which leaves the headings as the whole output.
    // The count "1 of 2" shows that B was still read after A had failed.
    const ProgramRun run = RunProgram({"register", "-", "--format", "csv"},
                                      headings + c.record + "\nB,01/01/2020,100,none,,,,,,\n");
    EXPECT_EQ(run.status, 1) << c.record;
    EXPECT_EQ(run.out, "Asset,Year,B/F,Day,Depreciation,Accumulate,C/F\n") << c.record;
    EXPECT_EQ(run.err, std::string(kPrefix) + "-:2: asset \"A\": " + c.message + "\n" + kPrefix +
                           "1 of 2 assets failed\n")
        << c.record;
  }
  // A year whose figures are the earlier books' fails the asset, in every form.
  const std::string taken = headings + "A,01/01/2020,100,5,,,,2021,40,\n";
  // The year asked for is the Opening Year itself, so there is no row that the rules could give
  // for it.
  const std::string message = std::string(kPrefix) +
                              "-:2: asset \"A\": conversion error: Opening Year: \"2021\": the "
                              "figures of 2021 are the earlier books', up to the end of Opening "
                              "Year\n" +
                              kPrefix + "1 of 1 assets failed\n";
  for (const char* form : {"register", "report", "journal"}) {
    const ProgramRun run = RunProgram({form, "-", "--year", "2021"}, taken);
    EXPECT_EQ(run.status, 1) << form;
    EXPECT_EQ(run.err, message) << form;
  }
  // The next year is the first that can be shown: 100.00 - 40.00 = 60.00 brought forward, then a
  // full charge of 20.00. Asking for a single year also adds a Total line, in which the days are
  // left blank.
  const ProgramRun after =
      RunProgram({"register", "-", "--year", "2022", "--format", "csv"}, taken);
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_EQ(after.out,
            "Asset,Year,B/F,Day,Depreciation,Accumulate,C/F\n"
            "A,2022,60.00,365,20.00,60.00,40.00\n"
            "Total,,60.00,,20.00,60.00,40.00\n");
}

// Taken on under a 31/03 year end: bought 15/05/2004 for 10,000.00 over 5 years (the rules give
// 1,758.90 in FY 2005, then 2,000.00 a year, 241.10 in FY 2010), 5,000.00 accumulated to FY 2007
// in the earlier books against the rules' 5,758.90: the difference falls into the last row. A
// negative value taken on likewise.
TEST(LifecycleProgram, TakenOnUnderAYearEnd) {
  // Lathe's life ends on 14/05/2009, 44 days into FY 2010. That row takes all of the 1,000.00
  // left, which is the 241.10 of the rules and the 758.90 by which the earlier books fell short.
  // Return starts from -1,000.00 + 300.00 = -700.00, charges -500.00 for FY 2023 and closes with
  // -200.00 over the 275 days to 31/12/2023.
  const ProgramRun run =
      RunProgram({"register", "-", "--format", "csv", "--year-end", "31/03"},
                 "Asset,Purchase Date,Value,Life,Opening Year,Opening Accumulated\n"
                 "Lathe,15/05/2004,10000,5,2007,5000\n"
                 "Return,01/01/2022,-1000,2,2022,-300\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Asset,Year,B/F,Day,Depreciation,Accumulate,C/F\n"
            "Lathe,2008,\"5,000.00\",366,\"2,000.00\",\"7,000.00\",\"3,000.00\"\n"
            "Lathe,2009,\"3,000.00\",365,\"2,000.00\",\"9,000.00\",\"1,000.00\"\n"
            "Lathe,2010,\"1,000.00\",44,\"1,000.00\",\"10,000.00\",.00\n"
            "Return,2023,-700.00,365,-500.00,-800.00,-200.00\n"
            "Return,2024,-200.00,275,-200.00,\"-1,000.00\",.00\n");
}

// The first-year conventions from an in-service date three months after the purchase: each is
// the schedule of an asset bought on the in-service date.
TEST(LifecycleProgram, InServiceUnderEachConvention) {
  const std::string file =
      "Asset,Purchase Date,Value,Life,In Service\nMachine,15/06/2023,12000,4,15/09/2023\n";
  // The expected rows come from the program itself, run for a single asset, so this test holds the
  // two forms to each other and not to fixed figures.
  for (const char* convention : {"days", "months", "half", "full"}) {
    const ProgramRun single =
        RunProgram({"--date", "15/09/2023", "--value", "12000", "--life", "4", "--first-year",
                    convention, "--year-end", "31/03", "--format", "csv"});
    // A failed run would leave nothing to build the expected rows from, so the test stops here.
    ASSERT_EQ(single.status, 0) << single.err;
    std::string rows = "Asset,Year,B/F,Day,Depreciation,Accumulate,C/F\n";
    // Starts after the heading line and puts the asset's name before each row. The newline is
    // copied along with the row, which makes the text comparable with the register's output as a
    // whole.
    for (std::size_t start = single.out.find('\n') + 1; start < single.out.size();) {
      const std::size_t end = single.out.find('\n', start);
      rows += "Machine," + single.out.substr(start, end + 1 - start);
      start = end + 1;
    }
    const ProgramRun run = RunProgram(
        {"register", "-", "--format", "csv", "--first-year", convention, "--year-end", "31/03"},
        file);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, rows) << convention;
  }
  // Bought in FY 2024 (to 31/03/2024) and in service in FY 2025: an addition of 2024 with no
  // charge, depreciated from 2025.
  const ProgramRun report = RunProgram(
      {"report", "-", "--year", "2024", "--year-end", "31/03", "--format", "csv"},
      "Asset,Purchase Date,Value,Life,In Service\nMachine,15/03/2024,12000,4,15/04/2024\n");
  // The heading line is cut off, and without --detail or groups the Total is all that remains. The
  // full cost is both added and carried forward as book value.
  EXPECT_EQ(report.out.substr(report.out.find('\n') + 1),
            "Total,.00,\"12,000.00\",.00,\"12,000.00\",.00,.00,.00,.00,.00,\"12,000.00\"\n");
}

// Splits the program's output with its own CSV reader, so that a quoted cell such as "10,000.00"
// or "Office, shared" comes back as one field. The heading line is the first row of the result.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  depreciation::TextByteSource source(text);
  depreciation::CsvReader reader(source);
  std::vector<std::vector<std::string>> rows;
  depreciation::CsvRecord record;
  while (reader.Next(record)) rows.push_back(record.fields);
  return rows;
}

// A register of every new column at random: land, assets in service after their purchase,
// assets taken on to 2016 at the latest, disposals with proceeds of either sign.
std::string RandomLifecycleRegister(int count, unsigned seed) {
  // A seed gives the same register again on the same build. The numbers of mt19937 are fixed by
  // the standard, but how the distribution uses them is left to the library, so another platform
  // may get other registers.
  std::mt19937 random(seed);
  // Both ends are included. Each call moves the generator on, so adding or removing one changes
  // all that follows.
  const auto pick = [&](int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(random);
  };
  const std::vector<std::string> categories = {"Plant", "Land", "", "Office, shared"};
  std::string file =
      "Asset,Purchase Date,Value,Life,Residual,Disposal Date,In Service,Opening Year,"
      "Opening Accumulated,Proceeds,Category\n";
  for (int i = 0; i < count; ++i) {
    const int year = pick(1995, 2014);
    // From -10,000.00 to 1,000,000.00, so about one value in a hundred is negative.
    const long cents = static_cast<long>(pick(-1'000'000, 100'000'000));
    // The two digits of the cents are written one by one to keep a leading zero: 1205 gives "12",
    // "0" and "5", hence 12.05. The minus sign can come only from the whole part.
    const std::string value = std::to_string(cents / 100) + "." +
                              std::to_string(std::abs(cents % 100) / 10) +
                              std::to_string(std::abs(cents % 10));
    // Between -0.99 and -0.01 the whole part is 0 and loses the sign, so it is added here: -45
    // becomes "-0.45".
    const std::string sign = cents < 0 && cents > -100 ? "-" : "";
    // About one asset in ten is land. Its life is "none", beside which a residual, an in-service
    // date or opening figures would be refused, so these stay empty.
    const bool land = pick(0, 9) == 0;
    std::string residual;
    std::string inService;
    std::string openingYear;
    std::string opening;
    // The first year in which a disposal may fall. A year after the purchase is also later than
    // any in-service date made below.
    int after = year + 1;
    if (!land) {
      // A tenth of the whole units, rounded towards zero, has the sign of the value and stays
      // below it in size: 12,345.67 gives 1234.
      if (pick(0, 3) == 0) residual = std::to_string(cents / 100 / 10);
      // Purchases fall on the first of a month, so the last day of the same year is always later.
      if (pick(0, 3) == 0) inService = "31/12/" + std::to_string(year);
      if (pick(0, 3) == 0) {
        // The Opening Year may not come before the fiscal year in which depreciation starts. Under
        // a 30/06 year end, 31/12/2014 belongs to 2015, which is why the label is at least the
        // year after the purchase. The limit of 2016 keeps 2017, the first year reported, out of
        // the earlier books.
        const int label = std::min(2016, year + 1 + pick(0, 6));  // after a 30/06 year end too
        openingYear = std::to_string(label);
        // At most half of the value less a tenth, and of the same sign, so it passes the checks on
        // size and sign. For a value of 12,345 that is (12345 - 1234) / 2 = 5555 at the most.
        opening = std::to_string((cents / 100 - cents / 100 / 10) / pick(2, 5));
        // A disposal has to come after the end of the Opening Year, and any day of the next
        // calendar year does.
        after = label + 1;
        if (residual.empty()) residual = std::to_string(cents / 100 / 10);
      }
    }
    std::string disposal;
    std::string proceeds;
    if (pick(0, 2) == 0) {
      // Days stop at 28 so that the date exists in every month.
      disposal = std::to_string(pick(1, 28)) + "/" + std::to_string(pick(1, 12)) + "/" +
                 std::to_string(pick(after, after + 12));
      // Proceeds are given only beside a disposal date, as they are refused without one. About one
      // disposal in five leaves them empty.
      if (pick(0, 4) != 0) proceeds = std::to_string(pick(-5000, 900'000)) + ".5";
    }
    // The category is quoted because one of the names has a comma in it.
    file += "Asset " + std::to_string(i) + ",01/" + std::to_string(pick(1, 12)) + "/" +
            std::to_string(year) + "," + sign + value + "," +
            (land ? "none" : std::to_string(pick(1, 20))) + "," + residual + "," + disposal + "," +
            inService + "," + openingYear + "," + opening + "," + proceeds + ",\"" +
            categories[static_cast<std::size_t>(pick(0, 3))] + "\"\n";
  }
  return file;
}

// The report's identities hold with every new column, per group and in the Total, and each
// year's carried-forward figures are the next year's brought-forward ones.
TEST(LifecycleProgram, ReportIdentitiesOnRandomRegisters) {
  for (const unsigned seed : {25u, 2025u}) {
    const std::string file = RandomLifecycleRegister(3000, seed);
    std::map<std::string, std::vector<Amount>> carried;  // group: Cost C/F, Depreciation C/F
    // Years are taken in pairs, 2017 with 2018, 2020 with 2021 and so on to 2038 with 2039. The
    // first of a pair leaves its closing figures for the second, and the year between two pairs is
    // passed over.
    for (int year = 2017; year <= 2040; year += 3) {
      for (const int y : {year, year + 1}) {
        const ProgramRun report =
            RunProgram({"report", "-", "--year", std::to_string(y), "--format", "csv", "--group-by",
                        "Category", "--jobs", "4", "--year-end", "30/06"},
                       file);
        // Each failed asset can add a line to the errors, so only the first 500 characters are
        // shown.
        ASSERT_EQ(report.status, 0) << report.err.substr(0, 500);
        const auto table = CsvRows(report.out);
        // One column for the group and twelve for figures. The indexes used below depend on it, so
        // the test stops if the number is different.
        ASSERT_EQ(table[0].size(), 13u);
        EXPECT_EQ(table[0][11], "Proceeds");
        EXPECT_EQ(table[0][12], "Gain/Loss");
        for (std::size_t r = 1; r < table.size(); ++r) {
          // The figures without the group's name, so f[0] is the second column, Cost B/F, and
          // f[11] the last, Gain/Loss.
          std::vector<Amount> f;
          for (std::size_t c = 1; c < table[r].size(); ++c) {
            f.push_back(depreciation::ReadAmount(table[r][c], "test"));
          }
          const std::string what = table[r][0] + " in " + std::to_string(y);
          // The five checks are, in turn: cost carried forward, depreciation carried forward, book
          // value at the start, book value at the end, and gain or loss. They are exact, with no
          // allowance for rounding, so the printed cents themselves must add up.
          EXPECT_EQ(f[3], f[0] + f[1] - f[2]) << what;
          EXPECT_EQ(f[7], f[4] + f[5] - f[6]) << what;
          EXPECT_EQ(f[8], f[0] - f[4]) << what;
          EXPECT_EQ(f[9], f[3] - f[7]) << what;
          // f[2] - f[6] is the book value of what was disposed of, and the proceeds above it are
          // the gain. With no disposals and no proceeds, both sides are zero.
          EXPECT_EQ(f[11], f[10] - (f[2] - f[6])) << what;
          if (y == year + 1) {
            EXPECT_EQ(f[0], carried[table[r][0]][0]) << what;
            EXPECT_EQ(f[4], carried[table[r][0]][1]) << what;
          } else {
            // Overwrites the figures of the pair before, so a comparison is always between two
            // years in a row.
            carried[table[r][0]] = {f[3], f[7]};
          }
        }
      }
    }
  }
}

}  // namespace
