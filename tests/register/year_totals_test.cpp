// SPDX-License-Identifier: GPL-3.0-or-later
// The exact sums of one year's rows.
#include <gtest/gtest.h>

#include <cstdint>

#include "amount.h"
#include "register_batch.h"

namespace {

using namespace depreciation;

TEST(YearTotals, AnOverflowingSumIsAnErrorNotAFigure) {
  YearTotals largest;
  largest.broughtForward = Amount::FromCents(INT64_MAX - 1);
  YearTotals one;
  one.broughtForward = Amount::FromCents(1);
  YearTotals sum;
  sum.Add(largest);
  sum.Add(one);
  EXPECT_FALSE(sum.overflow);
  EXPECT_EQ(sum.broughtForward.Cents(), INT64_MAX);
  sum.Add(one);
  EXPECT_TRUE(sum.overflow);
  sum.Add(YearTotals{});
  EXPECT_TRUE(sum.overflow) << "an overflow stays";
}

}  // namespace
