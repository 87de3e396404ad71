// SPDX-License-Identifier: GPL-3.0-or-later
// What a worksheet's cells hold, as texts: numbers as their shortest decimals, date serials of
// both date systems and date values as dd/mm/yyyy, which number formats are dates, and the
// cell references messages name.
#include <gtest/gtest.h>

#include <charconv>
#include <optional>
#include <set>
#include <string>

#include "sheets/cell_values.h"

namespace {

using namespace depreciation;

// value() throws when the text is not a number, so a wrong case fails the test instead of passing
// on a made-up value.
double Parsed(const std::string& text) { return ReadCellNumber(text).value(); }

// A cell's number may be stored with more digits than it needs: 1234.5599999999999 and 1234.56 are
// the same double, and the shorter text is the one wanted.
TEST(CellValues, NumbersAreTheirShortestDecimals) {
  struct Case {
    const char* what;
    const char* written;
    // Null leaves the exact text unchecked: the largest double has 309 digits before the point, so
    // that case is tested only for having no exponent and for reading back.
    const char* shortest;
  } cases[] = {
      {"a double written long", "1234.5599999999999", "1234.56"},
      {"more digits than a double holds", "0.0049999999999999999999", "0.005"},
      {"Gnumeric's long form", "1234.56000000000000005", "1234.56"},
      {"an exponent", "1e+16", "10000000000000000"},
      {"a negative whole number", "-400", "-400"},
      {"a small fraction", "1E-7", "0.0000001"},
      {"the largest double", "1.7976931348623157e308", nullptr},
  };
  for (const Case& c : cases) {
    const std::string text = ShortestDecimal(Parsed(c.written));
    if (c.shortest != nullptr) {
      EXPECT_EQ(text, c.shortest) << c.what;
    }
    // The text must be plain digits however large or small the number: 1E-7 becomes 0.0000001.
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << c.what;
    // Exact equality of doubles is right here, because a shortest decimal is by definition one
    // that reads back to the same double.
    EXPECT_EQ(Parsed(text), Parsed(c.written)) << c.what << ": reads back";
  }
  // The whole text must be one finite number. Trailing text ("12 3"), a decimal comma,
  // hexadecimal, the words for infinity and not-a-number, and a value too large for a double are
  // refused.
  for (const char* notANumber : {"", "abc", "1,5", "inf", "nan", "1e999", "0x10", "12 3"}) {
    EXPECT_FALSE(ReadCellNumber(notANumber)) << notANumber;
  }
}

// The 1900 system counts a 29/02/1900 that never was, so serials from 61 on are one higher than
// the true count of days. The 1904 system starts at 0 and lies 1,462 days behind: 15/03/2003 is
// 37695 in one and 36233 in the other.
TEST(CellValues, DateSerialsInBothSystems) {
  struct Case {
    const char* what;
    double serial;
    DateSystem system;
    // Without a value the serial must be refused; otherwise it is the date alone, with a time of
    // day dropped, as 37695.75 shows.
    std::optional<std::string> date;
  } cases[] = {
      {"the first day of 1900", 1, DateSystem::From1900, "01/01/1900"},
      {"the last true day before the false leap day", 59, DateSystem::From1900, "28/02/1900"},
      {"the false 29/02/1900", 60, DateSystem::From1900, std::nullopt},
      {"the day after it", 61, DateSystem::From1900, "01/03/1900"},
      {"a day with a time", 37695.75, DateSystem::From1900, "15/03/2003"},
      {"a time of day alone", 0.5, DateSystem::From1900, std::nullopt},
      {"serial 0 in 1900", 0, DateSystem::From1900, std::nullopt},
      {"a negative serial", -1, DateSystem::From1900, std::nullopt},
      {"the last day of 9999", 2958465, DateSystem::From1900, "31/12/9999"},
      {"past 9999", 2958466, DateSystem::From1900, std::nullopt},
      {"serial 0 in 1904", 0, DateSystem::From1904, "01/01/1904"},
      {"a 1904 serial", 36233, DateSystem::From1904, "15/03/2003"},
      {"before 1904", -0.5, DateSystem::From1904, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SerialAsDate(c.serial, c.system), c.date) << c.what;
    if (!c.date) {
      // rfind from position 0 finds the words only at the very start of the message, so this is a
      // test of its prefix.
      EXPECT_EQ(SerialNotADate(c.serial, c.system).rfind("the date serial ", 0), 0u) << c.what;
    }
  }
  // Serial 60 gets an explanation of its own, since a spreadsheet may show it as a real date.
  EXPECT_EQ(SerialNotADate(60, DateSystem::From1900),
            "the date serial 60 (29/02/1900, a day the 1900 date system counts that never was)");
}

// The form is strict: four digits of year and two each of month and day, with dashes, and a day
// that exists in that month.
TEST(CellValues, IsoDates) {
  struct Case {
    const char* what;
    const char* text;
    // With true, a time after "T" is accepted and dropped, but it must still be well formed: hour
    // 25, minute 60 or junk after the zone refuse the whole text, not just the time.
    bool timeMayFollow;
    std::optional<std::string> date;
  } cases[] = {
      {"a date", "2003-03-15", false, "15/03/2003"},
      {"a year below 1000", "0573-08-10", false, "10/08/0573"},
      {"a leap day", "2004-02-29", false, "29/02/2004"},
      {"a day the month does not have", "2003-02-29", false, std::nullopt},
      {"a month 13", "2003-13-01", false, std::nullopt},
      {"one-digit month", "2003-3-15", false, std::nullopt},
      {"no separators", "20030315", false, std::nullopt},
      {"day first", "15-03-2003", false, std::nullopt},
      {"a time where none may follow", "2003-03-15T10:00:00", false, std::nullopt},
      {"a time where one may follow", "2003-03-15T10:00:00", true, "15/03/2003"},
      {"something else after the date", "2003-03-15 ", true, std::nullopt},
      {"a negative year", "-044-03-15", true, std::nullopt},
      {"junk after the T", "2003-03-15Tjunk", true, std::nullopt},
      {"a T and nothing", "2003-03-15T", true, std::nullopt},
      {"hours alone", "2003-03-15T10", true, "15/03/2003"},
      {"hours and minutes", "2003-03-15T10:30", true, "15/03/2003"},
      {"a fraction of a second", "2003-03-15T10:30:00.125", true, "15/03/2003"},
      {"a decimal comma in the seconds", "2003-03-15T10:30:00,5", true, "15/03/2003"},
      {"in UTC", "2003-03-15T10:30:00Z", true, "15/03/2003"},
      {"an offset", "2003-03-15T10:30:00+05:30", true, "15/03/2003"},
      {"an offset without a colon", "2003-03-15T10:30-0800", true, "15/03/2003"},
      {"an offset of hours", "2003-03-15T10:30:00-08", true, "15/03/2003"},
      {"hour 25", "2003-03-15T25:00:00", true, std::nullopt},
      {"minute 60", "2003-03-15T10:60", true, std::nullopt},
      {"one-digit hour", "2003-03-15T1:00", true, std::nullopt},
      {"a point and no digits", "2003-03-15T10:30:00.", true, std::nullopt},
      {"junk after the zone", "2003-03-15T10:30:00Zx", true, std::nullopt},
      {"junk after the offset", "2003-03-15T10:30+01:00x", true, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsoDateAsDayFirst(c.text, c.timeMayFollow), c.date) << c.what;
  }
}

// The letter m is a month or minutes depending on its neighbours: after h or before s it means
// minutes, so "mm:ss" is no date and "mmmm" is one. Letters that are not codes must not count:
// those in quotes, after a backslash or underscore, in a bracketed colour such as [Red], or in
// AM/PM.
TEST(CellValues, DateFormats) {
  struct Case {
    const char* what;
    const char* code;
    // True for formats that show a day, month or year, with or without a time; times and durations
    // alone are false.
    bool date;
  } cases[] = {
      {"day first", "dd/mm/yyyy", true},
      {"capitals", "DD.MM.YYYY", true},
      {"with a locale", "[$-409]mmmm d, yyyy;@", true},
      {"a date and a time", "dd/mm/yyyy hh:mm", true},
      {"a month alone", "mmmm", true},
      {"a month and a year in East Asian writing", "yyyy\"\xE5\xB9\xB4\"m\"\xE6\x9C\x88\"", true},
      {"minutes after an hour", "h:mm", false},
      {"minutes before seconds", "mm:ss", false},
      {"a duration of hours", "[h]:mm", false},
      {"a duration of minutes", "[mm]:ss", false},
      {"a time of day with AM/PM", "h:mm AM/PM", false},
      {"a time of day with A/P", "h:mm a/p", false},
      {"tenths of seconds", "mm:ss.0", false},
      {"general", "General", false},
      {"amounts", "#,##0.00", false},
      {"a colour in brackets", "[Red]#,##0.00", false},
      {"a currency in brackets", "#,##0.00 [$\xE2\x82\xAC-407]", false},
      {"letters in quotes", "0.00 \"days\"", false},
      {"an escaped letter", "0\\d", false},
      {"a space as wide as m", "0_m", false},
      {"an exponent", "0.00E+00", false},
      {"text", "@", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDateFormatCode(c.code), c.date) << c.what;
  // Dates: 14-17 and 22, and the East Asian 27-36 and 50-58; 18-21 and 45-47 are times.
  const std::set<long> dates = {14, 15, 16, 17, 22, 27, 28, 29, 30, 31, 32, 33,
                                34, 35, 36, 50, 51, 52, 53, 54, 55, 56, 57, 58};
  // Checks the ids below 164, where a workbook's own formats begin, in both directions, so an id
  // wrongly taken for a date fails as well as one missed.
  for (long id = 0; id < 164; ++id) EXPECT_EQ(IsBuiltInDateFormat(id), dates.contains(id)) << id;
}

// Columns count from 0 and rows from 1. Column letters have no zero digit: after Z (25) comes AA
// (26), and after ZZ, 26 + 26 x 26 - 1 = 701, comes AAA (702).
TEST(CellValues, CellReferences) {
  struct Case {
    long column;
    long row;
    const char* reference;
  } cases[] = {{0, 1, "A1"},
               {2, 793, "C793"},
               {25, 9, "Z9"},
               {26, 9, "AA9"},
               {701, 2, "ZZ2"},
               {702, 2, "AAA2"},
               {16383, 1048576, "XFD1048576"}};
  for (const Case& c : cases) {
    EXPECT_EQ(CellReference(c.column, c.row), c.reference);
    // The last two arguments are the sheet's size in columns and rows; XFD1048576 is the last cell
    // inside it.
    const auto position = ReadCellReference(c.reference, 16384, 1048576);
    // Ends the test on an empty result, which the next lines would otherwise dereference.
    ASSERT_TRUE(position) << c.reference;
    EXPECT_EQ(position->column, c.column) << c.reference;
    EXPECT_EQ(position->row, c.row) << c.reference;
  }
  // XFE1 and A1048577 are each one past the sheet's edge. Row 0, small letters, "$" signs and text
  // after the row number are refused as well.
  for (const char* wrong : {"", "A", "1", "A0", "a1", "XFE1", "A1048577", "A1B", "$A$1"}) {
    EXPECT_FALSE(ReadCellReference(wrong, 16384, 1048576)) << wrong;
  }
}

}  // namespace
