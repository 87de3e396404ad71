// SPDX-License-Identifier: GPL-3.0-or-later
// Reading number texts: the accepted forms, the nearest value of each width, and the errors.
#include "number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "errors.h"

namespace depreciation {
namespace {

// Reads number texts as double and as single, with one table of accepted forms and one of rejected
// forms, each run through both readers. ReadCase pairs a text with its expected double, from which
// the expected single is derived. The tests after the tables cover what a table of doubles cannot
// show: rounding straight from the decimal to single, and the exact point where a value becomes an
// overflow.
struct ReadCase {
  std::string text;
  double expected;
};

class ReadsNumber : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadsNumber, AsDoubleAndAsSingle) {
  const auto& [text, expected] = GetParam();
  EXPECT_EQ(TextToDouble(text, "Value"), expected) << text;
  // Narrowing the expected double is good enough for these texts; the test on nearest singles
  // covers one where it is not.
  EXPECT_EQ(TextToSingle(text, "Value"), static_cast<float>(expected)) << text;
}

// Commas may be left out, but where present they part groups of three. The last case, 1 after 999
// zeros, is too small for a double and reads as 0 without an error.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadsNumber,
    testing::Values(ReadCase{"10000", 10000}, ReadCase{"5", 5}, ReadCase{"2.5", 2.5},
                    ReadCase{"292", 292}, ReadCase{"1,600.00", 1600}, ReadCase{".91", 0.91},
                    ReadCase{".00", 0}, ReadCase{"5.", 5}, ReadCase{"0", 0},
                    ReadCase{"-400.00", -400}, ReadCase{"+7", 7}, ReadCase{"12,345,678", 12345678},
                    ReadCase{"1,234,567.50", 1234567.5}, ReadCase{"  42\t", 42},
                    ReadCase{"-.5", -0.5}, ReadCase{"0001", 1},
                    ReadCase{"0." + std::string(999, '0') + "1", 0}));

class RejectsText : public testing::TestWithParam<std::string> {};

TEST_P(RejectsText, AsConversionErrorNamingFieldAndText) {
  const std::string& text = GetParam();
  try {
    TextToDouble(text, "Value");
    FAIL() << "read " << text;
  } catch (const ConversionError& error) {
    EXPECT_EQ(std::string(error.what()), "Value: \"" + text + "\" is not a number");
  }
  EXPECT_THROW(TextToSingle(text, "Value"), ConversionError);
}

// Wrong comma groups, commas after the point, exponents, hexadecimal, inf and nan are all refused,
// though standard library parsers take several of these.
INSTANTIATE_TEST_SUITE_P(Forms, RejectsText,
                         testing::Values("", " ", ".", "-", "+", "12a", "16,00", ",100", "1,6000",
                                         "1,,000", "1 000", "1e5", "$5", "5-", "--5", "+-5",
                                         "1.2.3", "1.5,0", "0x10", "inf", "nan", "- 5",
                                         "1,000,00"));

TEST(NumberText, SingleIsNearestToTheDecimalNotToTheDouble) {
  // Rounding to double first and then to single would give the other neighbour here.
  const std::string text = "1.00000005960464477539062500000000001";
  // The text lies just above the midpoint between 1 and the next single. A double loses that
  // excess, and the tie would then go to 1.
  EXPECT_EQ(TextToSingle(text, "Value"), std::nextafter(1.0f, 2.0f));
  EXPECT_EQ(TextToSingle("123456.78", "Value"), 123456.78125f);
}

TEST(NumberText, BeyondTheRangeIsAnOverflowError) {
  // This is 2 to the power 128, while the next text is the largest single written out in full.
  EXPECT_THROW(TextToSingle("340282366920938463463374607431768211456", "Value"), OverflowError);
  EXPECT_EQ(TextToSingle("340282346638528859811704183484516925440", "Value"),
            std::numeric_limits<float>::max());
  EXPECT_THROW(TextToDouble("1" + std::string(400, '0'), "Value"), OverflowError);
  EXPECT_NO_THROW(TextToDouble("1" + std::string(300, '0'), "Value"));
  try {
    TextToSingle("-1" + std::string(50, '0'), "Value");
  } catch (const OverflowError& error) {
    EXPECT_NE(std::string(error.what()).find("Value: \"-1000"), std::string::npos);
  }
}

TEST(NumberText, NarrowingToSingle) {
  EXPECT_EQ(NumberToSingle(0.1, "x"), 0.1f);
  // Slightly above the largest single but nearer to it than to the next step, so it rounds down
  // and fits.
  EXPECT_EQ(NumberToSingle(3.40282356e38, "x"), std::numeric_limits<float>::max());
  // Exactly half a step above the largest single, where rounding to even would go up and out of
  // range.
  EXPECT_THROW(NumberToSingle(3.4028235677973366e38, "The annual charge"), OverflowError);
  EXPECT_THROW(NumberToSingle(-1e300, "The annual charge"), OverflowError);
}

}  // namespace
}  // namespace depreciation
