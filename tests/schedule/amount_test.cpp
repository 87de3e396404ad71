// SPDX-License-Identifier: GPL-3.0-or-later
// Exact amounts: number texts read to the cent, "#,###.00" written, pro rata charges rounded
// halves away from zero, and the limits.
#include "schedule/amount.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "expect_error.h"
#include "schedule/errors.h"
#include "schedule/exact_decimal.h"

namespace depreciation {

// GoogleTest finds this printer by argument-dependent lookup, so it must stand in the namespace of
// Amount and outside the unnamed one below. A failed comparison then shows "1,600.00" and not the
// bytes of the object.
void PrintTo(Amount amount, std::ostream* out) { *out << FormatAmount(amount); }

namespace {

struct ReadCase {
  std::string text;
  std::int64_t cents;
};

class ReadsAmount : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadsAmount, ExactlyToTheCent) {
  EXPECT_EQ(ReadAmount(GetParam().text, "Value").Cents(), GetParam().cents) << GetParam().text;
}

// The halves show that the text is read as an exact decimal: 2.675 gives 268, though the nearest
// double lies just below it and would give 267. Rounding happens once, so 0.00499999999999 gives 0
// and is not first lifted to .005. The limit applies to the rounded cents, so
// 99,999,999,999,999.994 is still accepted.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadsAmount,
    testing::Values(ReadCase{"10000", 1000000}, ReadCase{"1,600.00", 160000}, ReadCase{".91", 91},
                    ReadCase{".00", 0}, ReadCase{"5.", 500}, ReadCase{"0", 0},
                    ReadCase{"-400.00", -40000}, ReadCase{"+7", 700},
                    ReadCase{"12,345,678", 1234567800}, ReadCase{"  42\t", 4200},
                    ReadCase{"-.5", -50}, ReadCase{"0001", 100}, ReadCase{"2.675", 268},
                    ReadCase{"-2.675", -268}, ReadCase{"0.005", 1}, ReadCase{"0.00499999999999", 0},
                    ReadCase{"-0.004", 0}, ReadCase{"999.995", 100000},
                    ReadCase{"1234567.89", 123456789},
                    ReadCase{std::string("0.").append(999, '0').append("1"), 0},
                    ReadCase{"99,999,999,999,999.994", 9999999999999999},
                    ReadCase{"-99999999999999.99", -9999999999999999}));

class RejectsText : public testing::TestWithParam<std::string> {};

TEST_P(RejectsText, AsConversionErrorNamingFieldAndText) {
  ExpectError([&] { ReadAmount(GetParam(), "Value"); }, ErrorKind::Conversion,
              "Value: " + Quoted(GetParam()) + " is not a number");
}

// The last text has a UTF-8 no-break space between 1 and 000. Its literal is split because a hex
// escape takes in every hex digit that follows, so the zeros would otherwise become part of \xa0.
INSTANTIATE_TEST_SUITE_P(Forms, RejectsText,
                         testing::Values("", " ", ".", "-", "+", "12a", "16,00", ",100", "1,6000",
                                         "1,,000", "1 000", "1e5", "$5", "5-", "--5", "+-5",
                                         "1.2.3", "1.5,0", "0x10", "inf", "nan", "- 5", "1,000,00",
                                         "1\xc2\xa0"
                                         "000"));

TEST(Amount, BeyondTheLargestIsAnOverflowError) {
  const std::string message = " is too large; the largest amount is 99,999,999,999,999.99";
  // The second text is below 100,000,000,000,000 as typed but rounds up to it, one cent past the
  // limit. The 401-digit text must end in the same error and not wrap round to a small number.
  const std::string texts[] = {"100,000,000,000,000.00", "99999999999999.995", "-100000000000000",
                               std::string("1").append(400, '0')};
  for (const std::string& text : texts) {
    ExpectError([&] { ReadAmount(text, "Value"); }, ErrorKind::Overflow,
                "Value: " + Quoted(text) + message);
  }
}

TEST(Amount, FormatsInThePattern) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {1000000, "10,000.00"},
      {160000, "1,600.00"},
      {123456750, "1,234,567.50"},
      {40000, "400.00"},
      {91, ".91"},
      {0, ".00"},
      {-40000, "-400.00"},
      {50, ".50"},
      {-50, "-.50"},
      {-1, "-.01"},
      {100000, "1,000.00"},
      {9999999999999999, "99,999,999,999,999.99"},
      {std::numeric_limits<std::int64_t>::min(), "-92,233,720,368,547,758.08"}};
  for (const auto& [cents, text] : cases) {
    EXPECT_EQ(FormatAmount(Amount::FromCents(cents)), text);
    // The least 64-bit value can be formatted, although its negation does not fit in 64 bits, but
    // it is far beyond what ReadAmount accepts, so it is not read back.
    if (cents > std::numeric_limits<std::int64_t>::min()) {
      EXPECT_EQ(ReadAmount(text, "B/F").Cents(), cents) << text;  // reads back as shown
    }
  }
}

TEST(Amount, ProRataRoundsHalvesAwayFromZero) {
  const auto cents = [](std::int64_t value) { return Amount::FromCents(value); };
  EXPECT_EQ(ProRata(cents(262191), 1, 6), cents(43699));  // 436.985 exactly
  EXPECT_EQ(ProRata(cents(-262191), 1, 6), cents(-43699));
  EXPECT_EQ(ProRata(cents(549), 1, 366), cents(2));  // .015
  EXPECT_EQ(ProRata(cents(200000), 292, 365), cents(160000));
  EXPECT_EQ(ProRata(cents(1), 1, 3), cents(0));
  // The result is larger than kLargestAmount: that limit binds texts that are read, not the result
  // of a pro rata. The exact quotient ends in 971.6 cents and rounds up to 972.
  EXPECT_EQ(ProRata(kLargestAmount, 366, 365), cents(10027397260273972));
}

TEST(Amount, ArithmeticBeyondSixtyFourBitsIsAnOverflowError) {
  const Amount largest = Amount::FromCents(std::numeric_limits<std::int64_t>::max());
  ExpectError([&] { return largest + Amount::FromCents(1); }, ErrorKind::Overflow,
              "92,233,720,368,547,758.07 plus .01 is beyond the largest amount that can be held");
  EXPECT_EQ((largest - largest).Cents(), 0);
}

}  // namespace
}  // namespace depreciation
