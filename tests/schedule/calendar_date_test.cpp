// SPDX-License-Identifier: GPL-3.0-or-later
// Dates typed day first, and day counts between dates.
#include "schedule/calendar_date.h"

#include <gtest/gtest.h>

#include <string>

#include "schedule/errors.h"

namespace depreciation {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

// The field types follow std::chrono, whose year is built from an int and whose month and day are
// built from unsigned values.
struct DateCase {
  std::string text;
  int y;
  unsigned m;
  unsigned d;
};

class ReadsDate : public testing::TestWithParam<DateCase> {};

// The streamed text names the failing input, since the suite's cases are otherwise told apart only
// by index.
TEST_P(ReadsDate, DayFirst) {
  const auto& c = GetParam();
  EXPECT_EQ(DateValue(c.text, "Purchase Date"), (Date{year{c.y}, month{c.m}, day{c.d}})) << c.text;
}

// Between them the cases fix what is accepted: one or two digits for day and month, any of / - .
// as separator, blanks around the text, and years from 100 to 9999. 29/02/2000 is valid because a
// century year is a leap year when it divides by 400.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadsDate,
    testing::Values(DateCase{"31/12/2008", 2008, 12, 31}, DateCase{"15/03/2008", 2008, 3, 15},
                    DateCase{"5/3/2003", 2003, 3, 5}, DateCase{"05-03-2003", 2003, 3, 5},
                    DateCase{"5.3.2003", 2003, 3, 5}, DateCase{" 01/01/0100\t", 100, 1, 1},
                    DateCase{"31/12/9999", 9999, 12, 31}, DateCase{"29/02/2004", 2004, 2, 29},
                    DateCase{"29/02/2000", 2000, 2, 29}, DateCase{"1/1/100", 100, 1, 1}));

// The message holds only the ending of the error text; the test adds the field name and the quoted
// input.
struct RejectCase {
  std::string text;
  std::string message;
};

class RejectsDate : public testing::TestWithParam<RejectCase> {};

TEST_P(RejectsDate, AsConversionError) {
  const auto& c = GetParam();
  try {
    DateValue(c.text, "Purchase Date");
    // Reached only if DateValue returns. FAIL records the failure and leaves the test body, while
    // an exception of another type passes this handler and is reported by GoogleTest.
    FAIL() << "read " << c.text;
  } catch (const ConversionError& error) {
    // For 15/03/03 the whole text must be: Purchase Date: "15/03/03" has a short year; type the
    // year in full (dd/mm/yyyy).
    EXPECT_EQ(std::string(error.what()), "Purchase Date: \"" + c.text + "\" " + c.message);
  }
}

const std::string kNotADate = "is not a date (dd/mm/yyyy)";
const std::string kShortYear = "has a short year; type the year in full (dd/mm/yyyy)";
const std::string kOutOfRange = "is not a date (years run from 100 to 9999)";

// The message depends on the count of year digits before the value: 03 is a short year, but 099
// has three digits and so is out of range. The twelve-digit year is too large for a 32-bit int and
// must still give the range message.
INSTANTIATE_TEST_SUITE_P(
    Forms, RejectsDate,
    testing::Values(RejectCase{"", kNotADate}, RejectCase{"31/02/2003", kNotADate},
                    RejectCase{"29/02/2005", kNotADate}, RejectCase{"29/02/1900", kNotADate},
                    RejectCase{"00/01/2003", kNotADate}, RejectCase{"01/13/2003", kNotADate},
                    RejectCase{"01/00/2003", kNotADate}, RejectCase{"15/03-2003", kNotADate},
                    RejectCase{"15 03 2003", kNotADate}, RejectCase{"2003/03/15", kNotADate},
                    RejectCase{"115/03/2003", kNotADate}, RejectCase{"15/003/2003", kNotADate},
                    RejectCase{"15/03/2003x", kNotADate}, RejectCase{"15/03/", kNotADate},
                    RejectCase{"15/03/-2003", kNotADate}, RejectCase{"15/03/03", kShortYear},
                    RejectCase{"15/03/3", kShortYear}, RejectCase{"15/03/099", kOutOfRange},
                    RejectCase{"01/01/10000", kOutOfRange}, RejectCase{"1/1/0000", kOutOfRange},
                    RejectCase{"01/01/123456789012", kOutOfRange}));

// The count leaves out the start day, so a leap year from first to last day gives 365, not 366. To
// 15/03/2008 it is 31 + 29 + 14 = 74. Swapped arguments change the sign.
TEST(CalendarDate, DayCounts) {
  const auto d = [](const char* text) { return DateValue(text, "Purchase Date"); };
  EXPECT_EQ(DateDiffDays(d("01/01/2004"), d("31/12/2004")), 365);
  EXPECT_EQ(DateDiffDays(d("01/01/2003"), d("31/12/2003")), 364);
  EXPECT_EQ(DateDiffDays(d("01/01/2008"), d("15/03/2008")), 74);
  EXPECT_EQ(DateDiffDays(d("15/03/2003"), d("31/12/2003")), 291);
  EXPECT_EQ(DateDiffDays(d("31/12/2003"), d("15/03/2003")), -291);
  // The widest accepted span: 9900 years of 365 days plus 2400 leap days, less one, is 3615899.
  EXPECT_EQ(DateDiffDays(d("01/01/0100"), d("31/12/9999")), 3615899);
  EXPECT_EQ(Year(d("15/03/2003")), 2003);
}

TEST(CalendarDate, AnniversaryKeepsDayAndMonth) {
  const Date leapDay = DateValue("29/02/2004", "Purchase Date");
  EXPECT_EQ(AnniversaryIn(leapDay, 2008), (Date{year{2008}, month{2}, day{29}}));
  // 2009 has no 29 February, so the anniversary falls back to the 28th rather than moving on to 1
  // March.
  EXPECT_EQ(AnniversaryIn(leapDay, 2009), (Date{year{2009}, month{2}, day{28}}));
  EXPECT_EQ(AnniversaryIn(DateValue("5/3/2003", "Purchase Date"), 2008),
            (Date{year{2008}, month{3}, day{5}}));
}

// Output is padded to two, two and four digits with slashes, whatever separator was typed, so year
// 100 comes out as 0100.
TEST(CalendarDate, TextIsDayMonthAndYearInFull) {
  EXPECT_EQ(DateText(DateValue("5.3.2003", "Purchase Date")), "05/03/2003");
  EXPECT_EQ(DateText(DateValue("30/04/2006", "Purchase Date")), "30/04/2006");
  EXPECT_EQ(DateText(DateValue("1/1/100", "Purchase Date")), "01/01/0100");
  EXPECT_EQ(DateText(DateValue("31-12-9999", "Purchase Date")), "31/12/9999");
}

}  // namespace
}  // namespace depreciation
