// SPDX-License-Identifier: GPL-3.0-or-later
// The 16-bit counters: nearest-integer conversion, increments and decimal texts.
#include "int16_conversions.h"

#include <gtest/gtest.h>

#include "errors.h"

namespace depreciation {
namespace {

TEST(Int16Conversions, NearestIntegerWithHalvesAwayFromZero) {
  const std::pair<double, int> cases[] = {{3.2, 3},         {5.7, 6},         {3.5, 4},
                                          {-3.5, -4},       {2.5, 3},         {0.4, 0},
                                          {32767.4, 32767}, {-32768, -32768}, {-32768.4, -32768}};
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(NearestInt16(value, "x"), expected) << value;
  }
}

TEST(Int16Conversions, OutsideTheRangeIsAnOverflowError) {
  for (double value : {32768.0, 32767.5, -32768.5, 1e300}) {
    EXPECT_THROW(NearestInt16(value, "LifeTime(Year) \"40000\" plus 1"), OverflowError) << value;
  }
  try {
    NearestInt16(40001, "LifeTime(Year) \"40000\" plus 1");
  } catch (const OverflowError& error) {
    EXPECT_STREQ(error.what(),
                 "LifeTime(Year) \"40000\" plus 1 is outside the range -32768 to 32767");
  }
}

TEST(Int16Conversions, IncrementStopsAt32767) {
  EXPECT_EQ(Incremented(2003, "Year"), 2004);
  EXPECT_EQ(Incremented(-1, "Year"), 0);
  EXPECT_THROW(Incremented(32767, "Row number"), OverflowError);
}

TEST(Int16Conversions, DecimalText) {
  EXPECT_EQ(DecimalText(2008), "2008");
  EXPECT_EQ(DecimalText(0), "0");
  EXPECT_EQ(DecimalText(-32768), "-32768");
}

}  // namespace
}  // namespace depreciation
