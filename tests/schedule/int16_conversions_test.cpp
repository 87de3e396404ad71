// SPDX-License-Identifier: GPL-3.0-or-later
// The 16-bit counters: conversion to them, increments and decimal texts.
#include "schedule/int16_conversions.h"

#include <gtest/gtest.h>

#include "expect_error.h"
#include "schedule/errors.h"

namespace depreciation {
namespace {

// Checks that values and increments stay within 16 bits or raise an overflow error, and that
// decimal texts cover both signs. The error message is built from the name passed in, followed by
// the range.
TEST(Int16Conversions, InRangeOrOverflow) {
  for (const std::int64_t value : {-32768, 0, 6, 32767}) EXPECT_EQ(ToInt16(value, "x"), value);
  // The first two lie one step beyond each end.
  const std::int64_t outside[] = {32768, -32769, 1'000'000'000'000'000'001};
  for (const std::int64_t value : outside) {
    ExpectError([&] { ToInt16(value, "LifeTime(Year) \"40000\" plus 1"); }, ErrorKind::Overflow,
                "LifeTime(Year) \"40000\" plus 1 is outside the range -32768 to 32767");
  }
}

TEST(Int16Conversions, IncrementStopsAt32767) {
  EXPECT_EQ(Incremented(2003, "Year"), 2004);
  EXPECT_EQ(Incremented(-1, "Year"), 0);
  // The counter must raise an error here and not wrap to -32768.
  EXPECT_THROW(Incremented(32767, "Row number"), OverflowError);
}

TEST(Int16Conversions, DecimalText) {
  EXPECT_EQ(DecimalText(2008), "2008");
  EXPECT_EQ(DecimalText(0), "0");
  EXPECT_EQ(DecimalText(-32768), "-32768");
}

}  // namespace
}  // namespace depreciation
