// SPDX-License-Identifier: GPL-3.0-or-later
// The program's arguments with a register: the file, the rules and the year as the command line
// takes them, and the option or argument at fault named; and the fiscal year of a date.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/register_options.h"

namespace depreciation {
namespace {

// An empty list gives an empty optional, not an error. Options without a file are a different case
// and throw, as the last entry of the table below shows.
TEST(RegisterOptions, NoArgumentsAreTheMainWindow) { EXPECT_FALSE(ReadRegisterOptions({})); }

TEST(RegisterOptions, TakesTheFileTheRulesAndTheYearInEitherForm) {
  // The file stands between options here, and a value comes both after an equals sign and as the
  // next argument, so neither position nor form may matter.
  const auto options = ReadRegisterOptions(
      {"--year-end=31/03", "assets.csv", "--first-year", "months", "--year", "2025"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->file, "assets.csv");
  EXPECT_EQ(options->rules.yearEnd, YearEnd::LastDayOf(3));
  EXPECT_EQ(options->rules.firstYear, FirstYearConvention::Months);
  EXPECT_EQ(options->year, 2025);
  // With a file alone the rules stay at their defaults and the year stays unset, so a caller must
  // be ready for no year.
  const auto plain = ReadRegisterOptions({"assets.xlsx"});
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->rules.IsDefault());
  EXPECT_FALSE(plain->year);
}

TEST(RegisterOptions, NamesWhatIsAtFault) {
  const struct {
    std::vector<std::string_view> arguments;
    std::string message;
  } cases[] = {
      {{"a.csv", "b.csv"}, "\"b.csv\": one register at a time"},
      {{"a.csv", "--jobs", "2"}, "\"--jobs\" is not an option"},
      {{"a.csv", "--year"}, "--year: the value is missing"},
      {{"a.csv", "--year", "20x5"}, "--year: \"20x5\" is not a year"},
      {{"a.csv", "--year=99"}, "--year: \"99\" is not a year"},
      {{"a.csv", "--year-end", "29/02"}, "--year-end: \"29/02\""},
      {{"a.csv", "--first-year", "weeks"}, "--first-year: \"weeks\""},
      {{"--year", "2025"}, "no register file is given"},
  };
  // A message in the table is just the start of the expected text: rfind from position 0 matches a
  // prefix, so wording may follow it. A call that returns reaches ADD_FAILURE, and an exception of
  // another type is not caught here and fails the test.
  for (const auto& test : cases) {
    try {
      ReadRegisterOptions(test.arguments);
      ADD_FAILURE() << test.message << ": no error";
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()).rfind(test.message, 0), 0u) << error.what();
    }
  }
}

// With a year end of 31/03, 31 March 2025 closes fiscal year 2025 and the next day opens 2026. The
// default year end keeps 1 January and 31 December 2025 in the same year.
TEST(FiscalYear, IsLabelledByTheYearInWhichItEnds) {
  const YearEnd march = YearEnd::LastDayOf(3);
  EXPECT_EQ(FiscalYearOf(2025, 3, 31, march), 2025);
  EXPECT_EQ(FiscalYearOf(2025, 4, 1, march), 2026);
  EXPECT_EQ(FiscalYearOf(2025, 12, 31, YearEnd{}), 2025);
  EXPECT_EQ(FiscalYearOf(2025, 1, 1, YearEnd{}), 2025);
}

}  // namespace
}  // namespace depreciation
