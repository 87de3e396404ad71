// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 checks and display widths.
#include <gtest/gtest.h>

#include <string>

#include "text/utf8_text.h"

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

TEST(Utf8Text, ControlsEscapedAsMessagesEscapeThem) {
  const struct {
    const char* what;
    std::string text;
    std::string forTerminal;  // KeptControls::None
    std::string forWorkbook;  // KeptControls::TabAndLineEnds
  } cases[] = {
      {"plain text and UTF-8 kept", "M\xC3\xBCller \xE2\x82\xAC", "M\xC3\xBCller \xE2\x82\xAC",
       "M\xC3\xBCller \xE2\x82\xAC"},
      {"NUL, ESC and DEL", std::string("a\0b\x1b[31m\x7f", 9), "a\\x00b\\x1b[31m\\x7f",
       "a\\x00b\\x1b[31m\\x7f"},
      {"tab and line ends kept in a workbook only", "a\tb\r\nc", "a\\tb\\r\\nc", "a\tb\r\nc"},
      {"C1 controls, which some terminals obey",
       "x\xC2\x9B"
       "2J",
       "x\\xc2\\x9b2J", "x\\xc2\\x9b2J"},
      {"non-characters XML cannot carry", "\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD",
       "\\xef\\xbf\\xbe\\xef\\xbf\\xbf\xEF\xBF\xBD", "\\xef\\xbf\\xbe\\xef\\xbf\\xbf\xEF\xBF\xBD"},
      {"bytes that are not UTF-8", "a\xFF\xC3(", "a\\xff\\xc3(", "a\\xff\\xc3("},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(EscapeControls(test.text, KeptControls::None), test.forTerminal) << test.what;
    EXPECT_EQ(EscapeControls(test.text, KeptControls::TabAndLineEnds), test.forWorkbook)
        << test.what;
    EXPECT_EQ(HasControls(test.text, KeptControls::None), test.text != test.forTerminal)
        << test.what;
    EXPECT_EQ(HasControls(test.text, KeptControls::TabAndLineEnds), test.text != test.forWorkbook)
        << test.what;
  }
  // A cell's length as spreadsheets count it: a code point past U+FFFF takes two units.
  EXPECT_EQ(Utf16Length("M\xC3\xBCller\xF0\x9F\x98\x80"), 8u);
}

}  // namespace
