// SPDX-License-Identifier: GPL-3.0-or-later
// Typed texts as messages show them.
#include "schedule/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace depreciation {
namespace {

TEST(Quoted, EscapesAndShortensTypedTexts) {
  EXPECT_EQ(Quoted("12a"), "\"12a\"");
  EXPECT_EQ(Quoted("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(Quoted("1\r\n\t\x1b"), "\"1\\r\\n\\t\\x1b\"");
  EXPECT_EQ(Quoted("1\xc2\xa0"
                   "000"),
            "\"1\\xc2\\xa0000\"");
  EXPECT_EQ(Quoted(std::string(1048576, '7')),
            std::string("\"").append(40, '7').append("\"... (1048576 characters)"));
}

}  // namespace
}  // namespace depreciation
