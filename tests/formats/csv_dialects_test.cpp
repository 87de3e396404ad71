// SPDX-License-Identifier: GPL-3.0-or-later
// CSV as spreadsheets in other locales write it: the field separator found from the heading
// line, and number texts with a decimal comma turned into the decimal-point form.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "csv/csv_dialect.h"
#include "csv/decimal_comma.h"
#include "io/io_errors.h"

namespace {

using namespace depreciation;

// The choice rests on the first record alone. Separators and line ends inside quotes do not count,
// and a heading line with no separator at all falls back to the comma.
TEST(CsvDialect, TheSeparatorBetweenTheHeadings) {
  struct Case {
    const char* what;
    // The literal after the byte-order mark is split in two because a hexadecimal escape takes in
    // each hex digit that follows, and the "A" of "Asset" is one.
    std::string start;
    char separator;
  } cases[] = {
      {"commas", "Asset,Purchase Date,Value\nVan;x,1;2\n", ','},
      {"semicolons", "Asset;Purchase Date;Value\r\nVan,blue;1,5;2\n", ';'},
      {"tabs", "Asset\tPurchase Date\tValue\n", '\t'},
      {"a comma inside quotes", "\"Value, EUR\";Asset;Purchase Date\n", ';'},
      {"a quoted line end", "\"Asset\nname\";Value\nx,y\n", ';'},
      {"after a byte-order mark",
       "\xEF\xBB\xBF"
       "Asset;Value",
       ';'},
      {"a single heading", "Asset\n", ','},
      {"an empty file", "", ','},
      {"only the heading line counts", "Asset;Value\na,b\tc\n", ';'},
  };
  for (const Case& c : cases) EXPECT_EQ(FindSeparator(c.start, "f.csv"), c.separator) << c.what;

  // Two different separators outside quotes leave no sure answer, so the call must throw instead
  // of picking one.
  for (const std::string ambiguous : {"Asset;Value,EUR\n", "Asset\tValue;x\n"}) {
    try {
      FindSeparator(ambiguous, "f.csv");
      // Reached only if nothing was thrown.
      ADD_FAILURE() << ambiguous;
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find("f.csv: the heading line has a "), std::string::npos)
          << error.what();
      // The message must name the option that settles the question.
      EXPECT_NE(std::string(error.what()).find("--separator"), std::string::npos);
    }
  }
  // A separator is named by the character itself or by the word "tab"; a backslash and a "t" are
  // two characters and are refused.
  EXPECT_EQ(SeparatorNamed(";"), ';');
  EXPECT_EQ(SeparatorNamed("tab"), '\t');
  EXPECT_EQ(SeparatorNamed(","), ',');
  EXPECT_EQ(SeparatorNamed("\\t"), std::nullopt);
}

// The conversion works on the text and not through a double, so digits beyond a double's precision
// stay as they are.
TEST(DecimalComma, TextForText) {
  struct Case {
    const char* what;
    const char* text;
    // Without a value the text must be refused. A point can only group digits here, so "1.600" is
    // 1600 and "1234.56" is no number. Groups are one to three digits, then threes, with one kind
    // of separator throughout.
    std::optional<std::string> point;
  } cases[] = {
      {"points in threes", "1.234,56", "1234.56"},
      {"spaces in threes", "1 234 567,89", "1234567.89"},
      {"no-break spaces",
       "1\xC2\xA0"
       "234,56",
       "1234.56"},
      {"narrow no-break spaces",
       "1\xE2\x80\xAF"
       "234,56",
       "1234.56"},
      {"plain digits", "1234,56", "1234.56"},
      {"a whole life", "5,0", "5.0"},
      {"no comma", "1.600", "1600"},
      {"a comma first", ",91", ".91"},
      {"a comma last", "5,", "5."},
      {"signs and blanks", "  -1.234,5 ", "-1234.5"},
      {"a plus", "+7", "+7"},
      {"digits past any double", "0,0049999999999999999999", "0.0049999999999999999999"},
      {"a decimal point", "1234.56", std::nullopt},
      {"the point form", "1,234.56", std::nullopt},
      {"groups of two", "1.23,4", std::nullopt},
      {"a first group of four", "1234.567", std::nullopt},
      {"mixed separators", "1.234 567,8", std::nullopt},
      {"two commas", "1,2,3", std::nullopt},
      {"no digits", ",", std::nullopt},
      {"empty", "", std::nullopt},
      {"a trailing separator", "1.234.", std::nullopt},
      {"letters", "12a", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DecimalCommaAsPoint(c.text), c.point) << c.what;
}

}  // namespace
