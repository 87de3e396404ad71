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
  // Characters beyond ASCII are shown as they are; controls (C1 too), the non-characters and
  // bytes that are not UTF-8 escaped.
  EXPECT_EQ(Quoted("Caf\xc3\xa9 1\xc2\xa0"
                   "000 \xe2\x82\xac \xf0\x9f\x9a\x97"),
            "\"Caf\xc3\xa9 1\xc2\xa0"
            "000 \xe2\x82\xac \xf0\x9f\x9a\x97\"");
  EXPECT_EQ(Quoted("a\xc2\x85\xc2\x9b[2J\xef\xbf\xbe\xff\xc3(\xe2\x82\xed\xa0\x80"),
            "\"a\\xc2\\x85\\xc2\\x9b[2J\\xef\\xbf\\xbe\\xff\\xc3(\\xe2\\x82\\xed\\xa0\\x80\"");
  // Cut after 40 characters, never inside one, and counted in characters.
  std::string accents;
  for (int i = 0; i < 50; ++i) accents += "\xc3\xa9";
  EXPECT_EQ(Quoted(accents),
            std::string("\"").append(accents, 0, 80).append("\"... (50 characters)"));
  EXPECT_EQ(Quoted(std::string(1048576, '7')),
            std::string("\"").append(40, '7').append("\"... (1048576 characters)"));
}

}  // namespace
}  // namespace depreciation
