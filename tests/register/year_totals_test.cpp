// SPDX-License-Identifier: GPL-3.0-or-later
// The exact sums of one year's rows: wide enough that only the final figure can overflow.
#include <gtest/gtest.h>

#include <cstdint>

#include "register/register_batch.h"
#include "schedule/amount.h"

namespace {

using namespace depreciation;

YearTotals BroughtForward(std::int64_t cents) {
  YearTotals totals;
  totals.broughtForward = cents;
  return totals;
}

TEST(YearTotals, AnOverflowingSumIsAnErrorNotAFigure) {
  YearTotals sum;
  sum.Add(BroughtForward(INT64_MAX - 1));
  sum.Add(BroughtForward(1));
  EXPECT_FALSE(sum.Overflow());
  sum.Add(BroughtForward(1));
  ASSERT_TRUE(sum.Overflow());
  EXPECT_EQ(*sum.Overflow(),
            "B/F: the sum \"92,233,720,368,547,758.08\" is beyond the largest amount that can be "
            "held, 92,233,720,368,547,758.07");
  sum.Add(YearTotals{});
  EXPECT_TRUE(sum.Overflow()) << "an overflow stays while the sum is past the range";
}

// Only the final figure counts: sums past the range on the way are no error.
TEST(YearTotals, ASumBackWithinTheRangeIsAFigure) {
  YearTotals sum;
  for (int i = 0; i < 3; ++i) sum.Add(BroughtForward(INT64_MAX));
  for (int i = 0; i < 3; ++i) sum.Add(BroughtForward(-INT64_MAX));
  sum.Add(BroughtForward(-5));
  EXPECT_FALSE(sum.Overflow());
  RowBatch rows(7);
  sum.AddRow(rows);
  EXPECT_EQ(rows.Row(0).Text(2), "-.05");
  EXPECT_EQ(rows.Row(0).Number(2), -5);
  YearTotals low;
  for (int i = 0; i < 2; ++i) low.Add(BroughtForward(INT64_MIN));
  ASSERT_TRUE(low.Overflow());
  EXPECT_NE(low.Overflow()->find("\"-184,467,440,737,095,516.16\""), std::string::npos)
      << *low.Overflow();
}

}  // namespace
