// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts read as exact decimals.
#include "schedule/exact_decimal.h"

#include <gtest/gtest.h>

#include <string>

namespace depreciation {
namespace {

// Checks that wholeness and the integer part are taken from the digits of the text, and that an
// integer part above the limit comes back as the limit.
TEST(ExactDecimal, WholeNumbersAreDecidedOnTheExactDecimal) {
  EXPECT_TRUE(ReadDecimal("5.000", "x").IsWhole());
  // A double would round this to 5.
  EXPECT_FALSE(ReadDecimal("4.99999999999999999999", "x").IsWhole());
  EXPECT_FALSE(ReadDecimal("1.000000000000000000001", "x").IsWhole());
  EXPECT_EQ(IntegerPartAtMost(ReadDecimal("12,345", "x"), 1000000), 12345u);
  EXPECT_EQ(IntegerPartAtMost(ReadDecimal(std::string(30, '9'), "x"), 1000000), 1000000u);
}

}  // namespace
}  // namespace depreciation
