// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end runs of the built depreciation-schedule program: output, exit status and errors.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using depreciation::testing::ProgramRun;
using depreciation::testing::RunProgram;
using depreciation::testing::StandardOutput;

// Runs the program with given arguments, and at times a text for standard input or another place
// for standard output, then checks the status, output and error text that come back. Status 0 is
// success, 1 a run that failed on its data or its writing, and 2 a command line that was refused.
// Each test makes its own runs and shares nothing with the others. Where only the start of a
// message is fixed, the tests look for it with rfind at position 0.
TEST(DepreciationScheduleProgram, WorkedExampleAsTable) {
  const ProgramRun run = RunProgram({"--date", "15/03/2003", "--value", "10000"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "Year        B/F  Day  Depreciation  Accumulate       C/F\n"
            "2003  10,000.00  292      1,600.00    1,600.00  8,400.00\n"
            "2004   8,400.00  366      2,000.00    3,600.00  6,400.00\n"
            "2005   6,400.00  365      2,000.00    5,600.00  4,400.00\n"
            "2006   4,400.00  365      2,000.00    7,600.00  2,400.00\n"
            "2007   2,400.00  365      2,000.00    9,600.00    400.00\n"
            "2008     400.00   74        400.00   10,000.00       .00\n");
}

// The life is given here and left out in the table test, yet the figures agree, so this also fixes
// the default of 5 years. Cells with a thousands comma are quoted, while 400.00 and .00 stay bare.
TEST(DepreciationScheduleProgram, WorkedExampleAsCsv) {
  const ProgramRun run =
      RunProgram({"--date=15/03/2003", "--value=10000", "--life=5", "--format", "csv"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "Year,B/F,Day,Depreciation,Accumulate,C/F\n"
            "2003,\"10,000.00\",292,\"1,600.00\",\"1,600.00\",\"8,400.00\"\n"
            "2004,\"8,400.00\",366,\"2,000.00\",\"3,600.00\",\"6,400.00\"\n"
            "2005,\"6,400.00\",365,\"2,000.00\",\"5,600.00\",\"4,400.00\"\n"
            "2006,\"4,400.00\",365,\"2,000.00\",\"7,600.00\",\"2,400.00\"\n"
            "2007,\"2,400.00\",365,\"2,000.00\",\"9,600.00\",400.00\n"
            "2008,400.00,74,400.00,\"10,000.00\",.00\n");
}

// A value that begins with a dash must not be taken for an option. The figures mirror a positive
// asset's: -400.00 × 292 / 365 = -320.00 in 2003, and the -80.00 left falls in the 74 days of 2004
// up to 14/03.
TEST(DepreciationScheduleProgram, NegativeValueInBothOptionForms) {
  for (const auto& arguments : {std::vector<std::string>{"--date", "15/03/2003", "--value", "-400",
                                                         "--life", "1", "--format", "csv"},
                                std::vector<std::string>{"--date", "15/03/2003", "--value=-400",
                                                         "--life", "1", "--format", "csv"}}) {
    const ProgramRun run = RunProgram(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Year,B/F,Day,Depreciation,Accumulate,C/F\n"
              "2003,-400.00,292,-320.00,-320.00,-80.00\n"
              "2004,-80.00,74,-80.00,-400.00,.00\n");
  }
}

// Five years from 15/03/9998 would need rows for the year 10000 and later. The rows up to 9999 are
// still printed, and the failure follows on standard error with status 1.
TEST(DepreciationScheduleProgram, FailedRunPrintsEarlierRowsAndTheErrorKind) {
  const ProgramRun run =
      RunProgram({"--date", "15/03/9998", "--value", "10000", "--format", "csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "Year,B/F,Day,Depreciation,Accumulate,C/F\n"
            "9998,\"10,000.00\",292,\"1,600.00\",\"1,600.00\",\"8,400.00\"\n"
            "9999,\"8,400.00\",365,\"2,000.00\",\"3,600.00\",\"6,400.00\"\n");
  EXPECT_EQ(run.err,
            "depreciation-schedule: conversion error: LifeTime(Year): \"5\" from Purchase Date "
            "\"15/03/9998\" runs past the year 9999\n");

  // A life of 0 in the single-asset form is a failed run with status 1, not a usage error; only
  // the kind of error is checked, not its wording.
  const ProgramRun zero = RunProgram({"--date", "15/03/2003", "--value", "10000", "--life", "0"});
  EXPECT_EQ(zero.status, 1);
  EXPECT_EQ(zero.err.rfind("depreciation-schedule: floating-point error: ", 0), 0u) << zero.err;
}

TEST(DepreciationScheduleProgram, UsageErrorsExitWithTwo) {
  // In turn: no date, no value, an unknown format, an argument that belongs to no option, and an
  // unknown option.
  const std::vector<std::vector<std::string>> usageErrors = {
      {"--value", "10000"},
      {"--date", "15/03/2003"},
      {"--date", "15/03/2003", "--value", "1", "--format", "xml"},
      {"--date", "15/03/2003", "--value", "1", "stray"},
      {"--colour"}};
  for (const auto& arguments : usageErrors) {
    const ProgramRun run = RunProgram(arguments);
    EXPECT_EQ(run.status, 2) << arguments.back();
    EXPECT_NE(run.err, "");
  }
  // Help and version are asked for, so they go to standard output with status 0.
  const ProgramRun help = RunProgram({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Exit status"), std::string::npos);
  const ProgramRun version = RunProgram({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("depreciation-schedule "), std::string::npos);
}

// The `--name=` form and the `--name VALUE` form are one and the same, an empty text included.
TEST(DepreciationScheduleProgram, EqualsFormIsTheSeparateForm) {
  // The first three pairs give an empty text to the date, the value and the life, and the last
  // gives four good values. Failures are compared as well as successes, down to the error text.
  const std::vector<std::vector<std::string>> pairs[] = {
      {{"--date=", "--value", "100"}, {"--date", "", "--value", "100"}},
      {{"--date", "1/1/2000", "--value="}, {"--date", "1/1/2000", "--value", ""}},
      {{"--date", "1/1/2000", "--value", "100", "--life="},
       {"--date", "1/1/2000", "--value", "100", "--life", ""}},
      {{"--date=1/1/2000", "--value=-400", "--life=2", "--format=csv"},
       {"--date", "1/1/2000", "--value", "-400", "--life", "2", "--format", "csv"}},
  };
  for (const auto& pair : pairs) {
    const ProgramRun equals = RunProgram(pair[0]);
    const ProgramRun separate = RunProgram(pair[1]);
    EXPECT_EQ(equals.status, separate.status) << pair[0][0];
    EXPECT_EQ(equals.out, separate.out) << pair[0][0];
    EXPECT_EQ(equals.err, separate.err) << pair[0][0];
  }
  // Two equal usage errors would satisfy the loop above, so this shows that an empty date reaches
  // the date conversion and fails there with status 1.
  const ProgramRun emptyDate = RunProgram({"--date=", "--value", "100"});
  EXPECT_EQ(emptyDate.status, 1);
  EXPECT_EQ(emptyDate.err.rfind("depreciation-schedule: conversion error: Purchase Date: \"\"", 0),
            0u)
      << emptyDate.err;
}

// An option's name is not taken as the value of the option before it: in "--date --value 100" it
// is --date that lacks one. "--format=" counts as lacking a value too, although "--date=" passes
// on an empty text.
TEST(DepreciationScheduleProgram, OptionWithoutValueIsAUsageErrorNamingIt) {
  const struct {
    std::vector<std::string> arguments;
    std::string option;
  } cases[] = {
      {{"--date", "--value", "100"}, "--date"},
      {{"--date", "1/1/2000", "--value"}, "--value"},
      {{"--life", "--date", "1/1/2000", "--value", "1"}, "--life"},
      {{"--date", "1/1/2000", "--value", "1", "--format="}, "--format"},
      {{"register", "-", "--year", "--format", "csv"}, "--year"},
      {{"register", "-", "--jobs"}, "--jobs"},
  };
  for (const auto& [arguments, option] : cases) {
    const ProgramRun run = RunProgram(arguments);
    EXPECT_EQ(run.status, 2) << option;
    EXPECT_EQ(run.out, "") << option;
    EXPECT_EQ(run.err.rfind("depreciation-schedule: " + option, 0), 0u) << run.err;
  }
}

// On Linux /dev/full opens normally and fails each write with "No space left on device", so the
// whole message can be compared. For a closed output only the part before the system's reason is
// fixed.
TEST(DepreciationScheduleProgram, FailedWriteExitsWithOne) {
  const std::vector<std::string> arguments = {"--date", "15/03/2003", "--value", "10000"};
  const ProgramRun full = RunProgram(arguments, "", {StandardOutput::Kind::Path, "/dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err,
            "depreciation-schedule: cannot write to standard output: No space left on device\n");
  const ProgramRun closed = RunProgram(arguments, "", {StandardOutput::Kind::Closed, ""});
  EXPECT_EQ(closed.status, 1);
  EXPECT_EQ(closed.err.rfind("depreciation-schedule: cannot write to standard output: ", 0), 0u)
      << closed.err;
  const ProgramRun registerFull =
      RunProgram({"register", "-"}, "Asset,Purchase Date,Value,Life\nA,15/03/2003,10000,5\n",
                 {StandardOutput::Kind::Path, "/dev/full"});
  EXPECT_EQ(registerFull.status, 1);
  EXPECT_EQ(registerFull.err,
            "depreciation-schedule: cannot write to standard output: No space left on device\n");
}

// The runs mix usage errors with failures on data, so any status but 0 will do. The text on
// standard input serves the runs that read a register from "-".
TEST(DepreciationScheduleProgram, EveryErrorLineBeginsWithTheProgramName) {
  const std::vector<std::vector<std::string>> runs = {
      {"--colour"},
      {"--date", "1/1/2000"},
      {"--date", "1/1/2000", "--value", "1", "--format", "xlsx"},
      {"--date", "1/1/2000", "--value", "1", "--output", "x.xlsx"},
      {"--date", "1/1/2000", "--value", "1", "--life", "0"},
      {"--date", "1/1/2000", "--value", "1", "--year", "2000"},
      {"register"},
      {"register", "/nonexistent/register.csv"},
      {"register", "-", "--year", "99"},
      {"register", "-", "--jobs", "0"},
  };
  for (const auto& arguments : runs) {
    const ProgramRun run = RunProgram(arguments, "Asset,Value\n");
    EXPECT_NE(run.status, 0) << arguments.back();
    // Without an error text the loop below would check nothing and pass.
    ASSERT_FALSE(run.err.empty()) << arguments.back();
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_EQ(line.rfind("depreciation-schedule: ", 0), 0u) << line;
    }
  }
}

// The line length is counted in bytes, which is at least the number of characters, so the limit of
// 80 holds on the screen too. Example lines are told from the usage line by the two blanks before
// the program's name.
TEST(DepreciationScheduleProgram, HelpPutsTheUsageFirstAndFitsEightyColumns) {
  const ProgramRun help = RunProgram({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("Usage: depreciation-schedule --date DATE --value AMOUNT", 0), 0u);
  std::istringstream lines(help.out);
  int examples = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 80u) << line;
    if (line.rfind("  depreciation-schedule ", 0) == 0) ++examples;
  }
  EXPECT_EQ(examples,
            4);  // one asset, one under the rules with its working, a register, a workbook
  for (const char* word :
       {"DATE", "AMOUNT", "YEARS", "FILE", "RFC 4180", "LF line ends", "register FILE",
        "--year YYYY", "--jobs N", "Exit status", "--year-end DD/MM", "--first-year",
        "--residual AMOUNT", "--disposal DATE", "--explain"}) {
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  }
  // The short form gives the same text, and so does asking after the register command.
  EXPECT_EQ(RunProgram({"-h"}).out, help.out);
  EXPECT_EQ(RunProgram({"register", "-h"}).out, help.out);
}

}  // namespace
