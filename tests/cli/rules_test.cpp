// SPDX-License-Identifier: GPL-3.0-or-later
// The rules a schedule is drawn up by, and each row's working, given on the built program's
// command line: --year-end, --first-year, --residual, --disposal and --explain, in both forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"

namespace {

using depreciation::testing::ProgramRun;
using depreciation::testing::RunProgram;

// A plain C string, so wherever it stands before a literal it is first wrapped in std::string; two
// character pointers cannot be added. Before a std::string, as in `kPrefix + test.option`, it
// needs no wrapping.
constexpr const char* kPrefix = "depreciation-schedule: ";
// The CSV heading row of a single run without --explain. A register puts Asset in front and
// --explain puts Working at the end, so those tests spell their headings out.
constexpr const char* kHeadings = "Year,B/F,Day,Depreciation,Accumulate,C/F\n";

// Worked by hand from the README's rules: one example for each, as CSV.
TEST(RulesOnTheCommandLine, EachRuleAsWorkedByHand) {
  // The disposal case shows two rules at once. The day of disposal is not counted, so 01/01/2008
  // to 14/03/2008 gives 73 days where the undisposed row has 74, and the charge goes by the leap
  // year: 2,000.00 × 73 / 366 = 398.91. That leaves 1.09 in C/F instead of the .00 a last row
  // otherwise ends at.
  const struct {
    // Streamed into each expectation, since a failure inside the loop would otherwise not tell
    // which case it came from.
    const char* what;
    // Options without --format, which the loop adds. Where --life is left out the expected rows
    // follow a life of 5: 10,000.00 gives 2,000.00 a year.
    std::vector<std::string> arguments;
    // The expected rows without the heading. Amounts of a thousand or more hold a comma and so are
    // quoted; smaller ones are bare, and zero is written .00 with no leading digit.
    std::string rows;
  } cases[] = {
      {"a 31/03 year end: FY 2005 holds the purchase, FY 2010 the anniversary",
       {"--date", "15/05/2004", "--value", "10000", "--year-end", "31/03"},
       "2005,\"10,000.00\",321,\"1,758.90\",\"1,758.90\",\"8,241.10\"\n"
       "2006,\"8,241.10\",365,\"2,000.00\",\"3,758.90\",\"6,241.10\"\n"
       "2007,\"6,241.10\",365,\"2,000.00\",\"5,758.90\",\"4,241.10\"\n"
       "2008,\"4,241.10\",366,\"2,000.00\",\"7,758.90\",\"2,241.10\"\n"
       "2009,\"2,241.10\",365,\"2,000.00\",\"9,758.90\",241.10\n"
       "2010,241.10,44,241.10,\"10,000.00\",.00\n"},
      {"the first year by months: 10 of 12",
       {"--date", "01/03/2003", "--value", "12000", "--life", "3", "--first-year", "months"},
       "2003,\"12,000.00\",306,\"3,333.33\",\"3,333.33\",\"8,666.67\"\n"
       "2004,\"8,666.67\",366,\"4,000.00\",\"7,333.33\",\"4,666.67\"\n"
       "2005,\"4,666.67\",365,\"4,000.00\",\"11,333.33\",666.67\n"
       "2006,666.67,59,666.67,\"12,000.00\",.00\n"},
      {"half and full with a life of 1",
       {"--date", "15/03/2003", "--value", "1000", "--life", "1", "--first-year=half"},
       "2003,\"1,000.00\",292,500.00,500.00,500.00\n"
       "2004,500.00,74,500.00,\"1,000.00\",.00\n"},
      {"full",
       {"--date", "15/03/2003", "--value", "1000", "--life", "1", "--first-year", "full"},
       "2003,\"1,000.00\",292,\"1,000.00\",\"1,000.00\",.00\n"
       "2004,.00,74,.00,\"1,000.00\",.00\n"},
      {"a residual value the last row stops at",
       {"--date", "15/03/2003", "--value", "10000", "--residual", "1000"},
       "2003,\"10,000.00\",292,\"1,440.00\",\"1,440.00\",\"8,560.00\"\n"
       "2004,\"8,560.00\",366,\"1,800.00\",\"3,240.00\",\"6,760.00\"\n"
       "2005,\"6,760.00\",365,\"1,800.00\",\"5,040.00\",\"4,960.00\"\n"
       "2006,\"4,960.00\",365,\"1,800.00\",\"6,840.00\",\"3,160.00\"\n"
       "2007,\"3,160.00\",365,\"1,800.00\",\"8,640.00\",\"1,360.00\"\n"
       "2008,\"1,360.00\",74,360.00,\"9,000.00\",\"1,000.00\"\n"},
      {"a negative value with a negative residual",
       {"--date", "01/01/2003", "--value=-400", "--life", "1", "--residual=-100"},
       "2003,-400.00,365,-300.00,-300.00,-100.00\n"
       "2004,-100.00,0,.00,-300.00,-100.00\n"},
      {"a disposal in the last row's fiscal year: the disposal rule holds",
       {"--date", "15/03/2003", "--value", "10000", "--disposal", "14/03/2008"},
       "2003,\"10,000.00\",292,\"1,600.00\",\"1,600.00\",\"8,400.00\"\n"
       "2004,\"8,400.00\",366,\"2,000.00\",\"3,600.00\",\"6,400.00\"\n"
       "2005,\"6,400.00\",365,\"2,000.00\",\"5,600.00\",\"4,400.00\"\n"
       "2006,\"4,400.00\",365,\"2,000.00\",\"7,600.00\",\"2,400.00\"\n"
       "2007,\"2,400.00\",365,\"2,000.00\",\"9,600.00\",400.00\n"
       "2008,400.00,73,398.91,\"9,998.91\",1.09\n"},
      {"a disposal on the purchase date, in another date form",
       {"--date", "15/03/2003", "--value", "10000", "--disposal", "15.3.2003"},
       "2003,\"10,000.00\",0,.00,.00,\"10,000.00\"\n"},
      {"empty residual and disposal texts are the defaults",
       {"--date", "15/03/2003", "--value", "10000", "--life", "1", "--residual=", "--disposal",
        " "},
       "2003,\"10,000.00\",292,\"8,000.00\",\"8,000.00\",\"2,000.00\"\n"
       "2004,\"2,000.00\",74,\"2,000.00\",\"10,000.00\",.00\n"},
      {"the default year end and convention given are the defaults",
       {"--date", "15/03/2003", "--value", "10000", "--life", "1", "--year-end", " 31.12 ",
        "--first-year", "days"},
       "2003,\"10,000.00\",292,\"8,000.00\",\"8,000.00\",\"2,000.00\"\n"
       "2004,\"2,000.00\",74,\"2,000.00\",\"10,000.00\",.00\n"},
  };
  for (const auto& test : cases) {
    // The cases are const, so the format is appended to a copy.
    std::vector<std::string> arguments = test.arguments;
    arguments.insert(arguments.end(), {"--format", "csv"});
    const ProgramRun run = RunProgram(arguments);
    EXPECT_EQ(run.status, 0) << test.what << ": " << run.err;
    // The whole output is compared, so an extra row, a missing one or a changed order fails as
    // surely as a wrong figure.
    EXPECT_EQ(run.out, kHeadings + test.rows) << test.what;
    EXPECT_EQ(run.err, "") << test.what;
  }
}

// Both option forms give the same run, and each option is refused where it does not belong.
TEST(RulesOnTheCommandLine, OptionFormsAndUsageErrors) {
  // A valid asset on its own, so that in the cases built from it the rule option is the one thing
  // under test. It is also run alone below as the run with the default rules.
  const std::vector<std::string> asset = {"--date", "15/03/2003", "--value", "10000"};
  // Puts the asset's options in front of `more`, which is taken by value so that it can be changed
  // and handed back. It holds `asset` by reference and so must not outlive it.
  const auto with = [&asset](std::vector<std::string> more) {
    more.insert(more.begin(), asset.begin(), asset.end());
    return more;
  };
  // In each entry, [0] is the form with an equals sign and [1] the form with the value as an
  // argument of its own.
  const std::vector<std::string> pairs[][2] = {
      {{"--year-end=30/06"}, {"--year-end", "30/06"}},
      {{"--first-year=months"}, {"--first-year", "months"}},
      {{"--residual=1000"}, {"--residual", "1000"}},
      {{"--disposal=30/04/2006"}, {"--disposal", "30/04/2006"}},
  };
  for (const auto& pair : pairs) {
    const ProgramRun equals = RunProgram(with(pair[0]));
    const ProgramRun separate = RunProgram(with(pair[1]));
    EXPECT_EQ(equals.status, 0) << pair[0][0] << ": " << equals.err;
    EXPECT_EQ(equals.out, separate.out) << pair[0][0];
    // Equal outputs alone would also come from an option that is accepted and then ignored in both
    // forms. Differing from the run without it shows that the rule took effect.
    EXPECT_NE(equals.out, RunProgram(asset).out) << pair[0][0];
  }

  // The ending of the usage messages that are compared in full.
  const std::string hint = " (see depreciation-schedule --help)\n";
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::string err;  // the whole message; empty: only that it begins with the option
    // What the message must begin with, after the program's name, when `err` is empty. For
    // --residual and --disposal on a register the quotes are part of the text, because there the
    // message opens with the quoted option and not with its bare name.
    std::string option;
  } usage[] = {
      {"a year end in February", with({"--year-end", "29/02"}),
       std::string(kPrefix) +
           "--year-end: \"29/02\" is not a year end: a fiscal year cannot end in February (its "
           "last day moves in leap years); give the last day of another month, as 31/01 or "
           "31/03" +
           hint,
       "--year-end"},
      {"a day that does not end its month", with({"--year-end=30/03"}), "", "--year-end"},
      {"no year end at all", with({"--year-end", "June"}), "", "--year-end"},
      {"an unknown convention", with({"--first-year", "weeks"}),
       std::string(kPrefix) + "--first-year: \"weeks\" is not days, months, half or full" + hint,
       "--first-year"},
      {"a year end without its value", with({"--year-end", "--first-year", "half"}), "",
       "--year-end"},
      {"a convention given twice", with({"--first-year", "half", "--first-year=full"}), "",
       "--first-year"},
      {"--explain takes no value", with({"--explain=yes"}), "", "--explain"},
      {"--explain given twice", with({"--explain", "--explain"}), "", "--explain"},
      {"a register's year end is read as one asset's is",
       {"register", "-", "--year-end", "31/02"},
       "",
       "--year-end"},
      {"a register's convention", {"register", "-", "--first-year="}, "", "--first-year"},
      {"a register's residual values are its column's",
       {"register", "-", "--residual", "1"},
       "",
       "\"--residual\""},
      {"a register's disposal dates are its column's",
       {"register", "-", "--disposal", "1/1/2000"},
       "",
       "\"--disposal\""},
  };
  for (const auto& test : usage) {
    // The register cases name their file as `-`, so they are given a heading row on standard
    // input; the refusal is then about the option and not about a register without headings.
    const ProgramRun run = RunProgram(test.arguments, "Asset,Purchase Date,Value\n");
    // Status 2 marks a command line that is refused, with nothing on standard output. A
    // calculation that fails gives 1 instead, and by then the headings are out, as the next test
    // shows.
    EXPECT_EQ(run.status, 2) << test.what;
    EXPECT_EQ(run.out, "") << test.what;
    if (!test.err.empty()) {
      EXPECT_EQ(run.err, test.err) << test.what;
    } else {
      // rfind with position 0 can match nowhere but at the start, so this is a test for a prefix:
      // 0 if the message begins so, npos if not.
      EXPECT_EQ(run.err.rfind(kPrefix + test.option, 0), 0u) << test.what << ": " << run.err;
    }
  }
}

// A wrong residual or disposal text fails the calculation before any row, after every error of
// the three fields.
TEST(RulesOnTheCommandLine, WrongResidualOrDisposalWritesNoRows) {
  // The purchase is 15/03/2003 and the value 10,000.00 throughout. The limits are close:
  // 14/03/2003 is one day too early, while a disposal on the purchase date itself is accepted in
  // the first test.
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    // The beginning of the message after the program's name. Some cases stop short of its end, so
    // the rest of the wording is left open.
    std::string err;
  } cases[] = {
      {"a residual larger than the value",
       {"--residual", "12000"},
       "conversion error: Residual: \"12000\" is larger in size than the value 10,000.00"},
      {"a residual of the other sign",
       {"--residual=-1"},
       "conversion error: Residual: \"-1\" is of the opposite sign to the value 10,000.00"},
      {"a residual that is no number",
       {"--residual", "1.000,00"},
       "conversion error: Residual: \"1.000,00\" is not a number"},
      {"a residual in exponent form", {"--residual", "1e3"}, "conversion error: Residual: \"1e3\""},
      {"a residual past the largest amount",
       {"--residual", "100000000000000"},
       "overflow error: Residual: \"100000000000000\""},
      {"a disposal before the purchase",
       {"--disposal", "14/03/2003"},
       "conversion error: Disposal Date: \"14/03/2003\" is before the purchase date 15/03/2003"},
      {"a disposal that is no date",
       {"--disposal", "2008-03-14"},
       "conversion error: Disposal Date: \"2008-03-14\""},
  };
  for (const auto& test : cases) {
    // Both formats are tried because each writes its headings in its own way, and in both they
    // must appear although no row follows.
    for (const char* format : {"csv", "table"}) {
      std::vector<std::string> arguments = {"--date", "15/03/2003", "--value",
                                            "10000",  "--format",   format};
      arguments.insert(arguments.end(), test.arguments.begin(), test.arguments.end());
      const ProgramRun run = RunProgram(arguments);
      EXPECT_EQ(run.status, 1) << test.what;
      // With no rows to widen them, the table's columns are as wide as their headings, with two
      // spaces between.
      EXPECT_EQ(run.out, std::string(format) == "csv"
                             ? std::string(kHeadings)
                             : "Year  B/F  Day  Depreciation  Accumulate  C/F\n")
          << test.what;
      EXPECT_EQ(run.err.rfind(kPrefix + test.err, 0), 0u) << test.what << ": " << run.err;
    }
  }
  // The purchase date's error comes first, and the value's before it.
  const ProgramRun date =
      RunProgram({"--date", "x", "--value", "10000", "--residual", "12000", "--disposal", "y"});
  // All three of the other texts are wrong here: x and y are no dates and 12000 is more than the
  // value. The message at the front must be the purchase date's.
  EXPECT_EQ(date.err.rfind(std::string(kPrefix) + "conversion error: Purchase Date: \"x\"", 0), 0u)
      << date.err;
  const ProgramRun value =
      RunProgram({"--date", "x", "--value", "12a", "--residual", "12000", "--disposal", "y"});
  // The same run with a bad value too: now the value's message stands first, ahead of the purchase
  // date's.
  EXPECT_EQ(value.err.rfind(std::string(kPrefix) + "conversion error: Value: \"12a\"", 0), 0u)
      << value.err;
}

// Each asset's rows are what its single run with --residual and --disposal gives; a wrong text
// fails its asset only. The columns are found as the others are, and messages name them as the
// file heads them; dates may be YYYY-MM-DD.
TEST(RulesOnTheCommandLine, RegisterResidualAndDisposalColumns) {
  const std::string file =
      "Asset, RESIDUAL ,Purchase Date,Value,Life,disposal date\n"
      "A,1000,15/03/2003,10000,5,\n"
      "B,,15/03/2003,10000,5,2006-04-30\n"
      "C,12000,15/03/2003,10000,5,\n"
      "D,-100,01/01/2003,-400,1,31/12/2003\n"
      "E,,15/03/2003,10000,5,14/03/2003\n";
  // The assets that must succeed, in the file's order, each with the options that say the same as
  // its record. A and B leave out --life since the file's 5 is the default. B's 2006-04-30 is
  // given as 30/04/2006, because --disposal does not take the form with the year first.
  const struct {
    const char* name;
    std::vector<std::string> options;
  } assets[] = {
      {"A", {"--date", "15/03/2003", "--value", "10000", "--residual", "1000"}},
      {"B", {"--date", "15/03/2003", "--value", "10000", "--disposal", "30/04/2006"}},
      {"D",
       {"--date", "01/01/2003", "--value=-400", "--life", "1", "--residual=-100", "--disposal",
        "31/12/2003"}},
  };
  // Run once under the default rules and once with a June year end and the first year by months,
  // so that rules given for the whole register are shown to reach its residual and disposal
  // columns. The vectors' type is written out because a braced list of plain braces has no type to
  // loop over.
  for (const std::vector<std::string>& rules :
       {std::vector<std::string>{},
        std::vector<std::string>{"--year-end", "30/06", "--first-year", "months"}}) {
    // The expected output is put together from the single runs and not written by hand, so the two
    // ways of running are held to each other.
    std::string rows = "Asset,Year,B/F,Day,Depreciation,Accumulate,C/F\n";
    for (const auto& asset : assets) {
      std::vector<std::string> arguments = asset.options;
      arguments.insert(arguments.end(), rules.begin(), rules.end());
      arguments.insert(arguments.end(), {"--format", "csv"});
      const ProgramRun single = RunProgram(arguments);
      // Stops the test at once: rows taken from a failed single run would be a wrong expectation
      // for the register.
      ASSERT_EQ(single.status, 0) << asset.name << ": " << single.err;
      const std::string& out = single.out;
      // Begins after the heading line and takes one row at a time, its line feed included, putting
      // the asset's name in front. Each line, the last one too, must end in a line feed for the
      // step to the next row to work.
      for (std::size_t start = out.find('\n') + 1; start < out.size();) {
        const std::size_t end = out.find('\n', start);
        rows += std::string(asset.name) + "," + out.substr(start, end + 1 - start);
        start = end + 1;
      }
    }
    // Two jobs work on five assets, and the rows and messages must still come out in the file's
    // order.
    std::vector<std::string> arguments = {"register", "-", "--format", "csv", "--jobs", "2"};
    arguments.insert(arguments.end(), rules.begin(), rules.end());
    const ProgramRun run = RunProgram(arguments, file);
    // One failed asset is enough for status 1, though the rows of the three good ones are written.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, rows);
    EXPECT_EQ(run.err, std::string(kPrefix) +
                           "-:4: asset \"C\": conversion error: RESIDUAL: \"12000\" is larger in "
                           "size than the value 10,000.00\n" +
                           kPrefix +
                           "-:6: asset \"E\": conversion error: disposal date: \"14/03/2003\" is "
                           "before the purchase date 15/03/2003\n" +
                           kPrefix + "2 of 5 assets failed\n");
  }
  // A decimal comma applies to the residual as to the value; an empty residual is 0.
  const ProgramRun comma = RunProgram({"register", "-", "--decimal-comma", "--format", "csv"},
                                      "Asset;Purchase Date;Value;Life;Residual\n"
                                      "A;15/03/2003;10.000,00;5;1.000,00\nB;15/03/2003;10000;1; \n"
                                      "C;15/03/2003;10000;1;1,2,3\n");
  EXPECT_EQ(comma.status, 1);
  // The expected rows come from the same assets written with decimal points and comma separators.
  // C is left out of that file because it must give no rows above, and B's blank residual is set
  // against an empty one.
  EXPECT_EQ(comma.out, RunProgram({"register", "-", "--format", "csv"},
                                  "Asset,Purchase Date,Value,Life,Residual\n"
                                  "A,15/03/2003,10000,5,1000\nB,15/03/2003,10000,1,\n")
                           .out);
  // With a decimal comma, 1,2,3 has two decimal marks and is no number. The message shows the form
  // expected, since the same text could look like grouped digits to someone used to points.
  EXPECT_EQ(comma.err, std::string(kPrefix) +
                           "-:4: asset \"C\": conversion error: Residual: \"1,2,3\" is not a "
                           "number with a decimal comma (1.234,56)\n" +
                           kPrefix + "1 of 3 assets failed\n");
}

// --year selects the row labelled YYYY: the fiscal year ending in it. Worked by hand: A's first
// fiscal year (01/04/2004 to 31/03/2005, 321 days held); B bought on its first day, so a whole
// year; C bought on the last day of FY 2004 (1 day of its 366), so FY 2005 is its last row, 364
// days to the anniversary.
TEST(RulesOnTheCommandLine, OneFiscalYearWithItsTotals) {
  // D is bought on the first day of FY 2006, so it must have no row in 2005 and add nothing to the
  // totals.
  const std::string file =
      "Asset,Purchase Date,Value,Life\n"
      "A,15/05/2004,10000,5\n"
      "B,01/04/2004,3650,1\n"
      "C,31/03/2004,3660,1\n"
      "D,01/04/2005,1000,1\n";
  const ProgramRun run = RunProgram(
      {"register", "-", "--year-end", "31/03", "--year", "2005", "--format", "csv"}, file);
  EXPECT_EQ(run.status, 0) << run.err;
  // The Total sums the amounts and leaves Year and Day empty. B/F is 10,000.00 + 3,650.00 +
  // 3,650.00 = 17,300.00. Accumulate is 10.00 more than Depreciation because C had already charged
  // 3,660.00 / 366 for its one day in FY 2004.
  EXPECT_EQ(run.out,
            "Asset,Year,B/F,Day,Depreciation,Accumulate,C/F\n"
            "A,2005,\"10,000.00\",321,\"1,758.90\",\"1,758.90\",\"8,241.10\"\n"
            "B,2005,\"3,650.00\",365,\"3,650.00\",\"3,650.00\",.00\n"
            "C,2005,\"3,650.00\",364,\"3,650.00\",\"3,660.00\",.00\n"
            "Total,,\"17,300.00\",,\"9,058.90\",\"9,068.90\",\"8,241.10\"\n");
}

// --explain adds a last column Working, left-aligned; the Total row's is empty.
TEST(RulesOnTheCommandLine, ExplainAddsTheWorkingOfEachRow) {
  const ProgramRun csv =
      RunProgram({"--date", "15/03/2003", "--value", "10000", "--format", "csv", "--explain"});
  EXPECT_EQ(csv.status, 0) << csv.err;
  // The three kinds of working: a part year shows the days, a full year the division by the life,
  // and the last row what is left less the residual, here .00. That last one holds no comma and so
  // is not quoted.
  EXPECT_EQ(csv.out,
            "Year,B/F,Day,Depreciation,Accumulate,C/F,Working\n"
            "2003,\"10,000.00\",292,\"1,600.00\",\"1,600.00\",\"8,400.00\","
            "\"2,000.00 × 292 / 365 = 1,600.00\"\n"
            "2004,\"8,400.00\",366,\"2,000.00\",\"3,600.00\",\"6,400.00\","
            "\"10,000.00 / 5 = 2,000.00\"\n"
            "2005,\"6,400.00\",365,\"2,000.00\",\"5,600.00\",\"4,400.00\","
            "\"10,000.00 / 5 = 2,000.00\"\n"
            "2006,\"4,400.00\",365,\"2,000.00\",\"7,600.00\",\"2,400.00\","
            "\"10,000.00 / 5 = 2,000.00\"\n"
            "2007,\"2,400.00\",365,\"2,000.00\",\"9,600.00\",400.00,"
            "\"10,000.00 / 5 = 2,000.00\"\n"
            "2008,400.00,74,400.00,\"10,000.00\",.00,400.00 - .00 = 400.00\n");

  const ProgramRun table =
      RunProgram({"--date", "15/03/2003", "--value", "10000", "--life", "2", "--first-year", "half",
                  "--residual", "1000", "--disposal", "30/04/2004", "--explain"});
  EXPECT_EQ(table.status, 0) << table.err;
  // The yearly amount is (10,000.00 - 1,000.00) / 2 = 4,500.00. Under the half rule the year of
  // disposal also takes half, 2,250.00, whatever its 120 days, so C/F stays at 5,500.00, well
  // above the residual.
  EXPECT_EQ(table.out,
            "Year        B/F  Day  Depreciation  Accumulate       C/F  Working\n"
            "2003  10,000.00  292      2,250.00    2,250.00  7,750.00  4,500.00 / 2 = 2,250.00\n"
            "2004   7,750.00  120      2,250.00    4,500.00  5,500.00  "
            "4,500.00 / 2 = 2,250.00, disposed of 30/04/2004\n");

  // Desk is priced to make rounding show. Half of .45 is .225, rounded to .23 in 2004, which
  // leaves .22 for 2005; the second .23 has to be capped there or C/F would fall below zero.
  const std::string file =
      "Asset,Purchase Date,Value,Life\n"
      "Van,15/03/2003,10000,5\n"
      "Bad,15/03/2003,12a,5\n"
      "Desk,01/01/2004,.45,2\n";
  const ProgramRun year =
      RunProgram({"register", "-", "--year", "2005", "--explain", "--jobs", "1"}, file);
  EXPECT_EQ(year.status, 1);
  // Bad has no row and no part in the Total, which is Van and Desk alone: 6,400.00 + .22 =
  // 6,400.22. The Total's empty Working leaves no spaces at the end of its line.
  EXPECT_EQ(year.out,
            "Asset  Year       B/F  Day  Depreciation  Accumulate       C/F  Working\n"
            "Van    2005  6,400.00  365      2,000.00    5,600.00  4,400.00  "
            "10,000.00 / 5 = 2,000.00\n"
            "Desk   2005       .22  365           .22         .45       .00  "
            ".45 / 2 = .23, capped at .22 - .00 = .22\n"
            "Total        6,400.22           2,000.22    5,600.45  4,400.00\n");

  // A failed single run's rows keep their workings.
  const ProgramRun failed =
      RunProgram({"--date", "15/03/9998", "--value", "10000", "--format", "csv", "--explain"});
  // Bought in 9998 with a life of 5, the asset would need rows beyond the year 9999. The run fails
  // there, after the two rows it could work out.
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out,
            "Year,B/F,Day,Depreciation,Accumulate,C/F,Working\n"
            "9998,\"10,000.00\",292,\"1,600.00\",\"1,600.00\",\"8,400.00\","
            "\"2,000.00 × 292 / 365 = 1,600.00\"\n"
            "9999,\"8,400.00\",365,\"2,000.00\",\"3,600.00\",\"6,400.00\","
            "\"10,000.00 / 5 = 2,000.00\"\n");
}

}  // namespace
