// SPDX-License-Identifier: GPL-3.0-or-later
// Amounts in "#,###.00" and rounding to cents, from the shortest decimal of the value's width.
#include "amount_format.h"

#include <gtest/gtest.h>

#include <string>

#include "errors.h"

namespace depreciation {
namespace {

// Checks FormatAmount, which writes an amount with grouped thousands and two decimals, and
// RoundToCents, which returns a number. Both round halves away from zero, starting from the
// shortest decimal that reads back as the same value and not from its exact binary value. Tables
// of cases drive the parameterised tests; singles and texts have tests of their own.
struct FormatCase {
  double amount;
  std::string expected;
};

class FormatsDouble : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatsDouble, InPattern) {
  EXPECT_EQ(FormatAmount(GetParam().amount), GetParam().expected) << GetParam().amount;
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, FormatsDouble,
    testing::Values(FormatCase{10000, "10,000.00"}, FormatCase{1600, "1,600.00"},
                    FormatCase{1234567.5, "1,234,567.50"}, FormatCase{400, "400.00"},
                    FormatCase{0.91, ".91"}, FormatCase{0, ".00"}, FormatCase{-0.0, ".00"},
                    FormatCase{-400, "-400.00"}, FormatCase{0.5, ".50"}, FormatCase{-0.5, "-.50"},
                    FormatCase{2.675, "2.68"}, FormatCase{-2.675, "-2.68"},
                    FormatCase{0.005, ".01"}, FormatCase{0.0049999, ".00"},
                    FormatCase{-0.004, ".00"}, FormatCase{999.995, "1,000.00"},
                    FormatCase{99999.999, "100,000.00"}, FormatCase{1e-300, ".00"},
                    FormatCase{1600.0000000000002, "1,600.00"}, FormatCase{100, "100.00"},
                    FormatCase{1000, "1,000.00"},
                    FormatCase{123456789012.345, "123,456,789,012.35"}));

TEST(AmountFormat, SingleStartsFromItsOwnShortestDecimal) {
  EXPECT_EQ(FormatAmount(123456.78f), "123,456.78");  // the single is 123456.78125
  EXPECT_EQ(FormatAmount(2.675f), "2.68");
  EXPECT_EQ(FormatAmount(0.1f), ".10");
  // 16777217 is 2^24 + 1, which a single cannot hold; the literal is already 16777216.
  EXPECT_EQ(FormatAmount(16777217.0f), "16,777,216.00");
  EXPECT_EQ(FormatAmount(123456789.0f), "123,456,790.00");  // the single is 123456792
  // The largest single: its eight shortest digits, then zeros, not the digits of its exact value.
  EXPECT_EQ(FormatAmount(3.4028235e38f), "340,282,350,000,000,000,000,000,000,000,000,000,000.00");
}

TEST(AmountFormat, TextIsFormattedAsTheNumberItReads) {
  EXPECT_EQ(FormatAmount(std::string_view("1,234.50"), "B/F"), "1,234.50");
  EXPECT_EQ(FormatAmount(std::string_view(".00"), "B/F"), ".00");
  EXPECT_EQ(FormatAmount(std::string_view("-400.00"), "B/F"), "-400.00");
  EXPECT_EQ(FormatAmount(std::string_view("400"), "B/F"), "400.00");
  // A text that is no number throws; it is not formatted as zero.
  EXPECT_THROW(FormatAmount(std::string_view("x"), "B/F"), ConversionError);
}

struct RoundCase {
  double value;
  double expected;
};

class RoundsToCents : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundsToCents, HalvesAwayFromZero) {
  // Compared exactly: the result must be the very double that the two-decimal literal gives.
  EXPECT_EQ(RoundToCents(GetParam().value), GetParam().expected) << GetParam().value;
}

// 0.125 is held exactly, so 0.13 shows that a half does not go to the even cent. 1e20 has no cents
// to round and must come back unchanged.
INSTANTIATE_TEST_SUITE_P(Values, RoundsToCents,
                         testing::Values(RoundCase{2000, 2000}, RoundCase{2.675, 2.68},
                                         RoundCase{1.005, 1.01}, RoundCase{-1.005, -1.01},
                                         RoundCase{3333.3333333333335, 3333.33},
                                         RoundCase{1428.5714285714287, 1428.57},
                                         RoundCase{0.004, 0}, RoundCase{1e20, 1e20},
                                         RoundCase{0.125, 0.13}));

}  // namespace
}  // namespace depreciation
