// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 checks and display widths.
#include <gtest/gtest.h>

#include "utf8_text.h"

namespace {

using namespace depreciation;

TEST(Utf8Text, ValidAndInvalid) {
  for (const char* valid : {"", "plain", "M\xC3\xBCller", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                            "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF"}) {
    EXPECT_TRUE(IsValidUtf8(valid)) << valid;
  }
  for (const char* invalid : {"\x80", "\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
                              "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xE2\x82", "a\xFF"}) {
    EXPECT_FALSE(IsValidUtf8(invalid)) << invalid;
  }
  EXPECT_EQ(DisplayWidth("M\xC3\xBCller"), 6u);
}

}  // namespace
