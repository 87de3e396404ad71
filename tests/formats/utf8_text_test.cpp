// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 checks and display widths.
#include <gtest/gtest.h>

#include <string>

#include "text/utf8_text.h"

namespace {

using namespace depreciation;

// Checks three things about UTF-8 text from tables of samples: whether it is valid, how many
// terminal columns it takes, and how control characters and broken bytes are escaped. The tests
// are tied together by HasControls and EscapeControls: a text with controls must be as wide as its
// escaped form, and HasControls must be true just where escaping changes the text.
TEST(Utf8Text, ValidAndInvalid) {
  for (const char* valid : {"", "plain", "M\xC3\xBCller", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                            "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF"}) {
    EXPECT_TRUE(IsValidUtf8(valid)) << valid;
  }
  // In order: a continuation byte alone, a sequence cut short, two overlong forms, the surrogate
  // U+D800, a code point past U+10FFFF, a lead byte no sequence has, a three-byte sequence missing
  // its last byte, and FF.
  for (const char* invalid : {"\x80", "\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
                              "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xE2\x82", "a\xFF"}) {
    EXPECT_FALSE(IsValidUtf8(invalid)) << invalid;
  }
}

TEST(Utf8Text, DisplayWidthAsTerminalsShowTexts) {
  const struct {
    const char* what;
    std::string text;
    // Terminal columns, neither bytes nor characters: the four Chinese characters take 12 bytes
    // and 8 columns.
    std::size_t width;
  } cases[] = {
      {"ASCII", "Lathe 7", 7},
      {"Latin letters precomposed", "M\xC3\xBCller", 6},
      {"combining accents take no column", "Mu\xCC\x88ller e\xCC\x81\xCC\x82", 8},
      {"Chinese: East Asian Wide", "\xE6\x9C\xBA\xE5\xBA\x8A\xE8\xAE\xBE\xE5\xA4\x87", 8},
      {"hiragana and katakana", "\xE3\x81\x8B\xE3\x82\xAB", 4},
      {"halfwidth katakana", "\xEF\xBD\xB6\xEF\xBE\x9E", 2},
      {"fullwidth Latin", "\xEF\xBC\xA1\xEF\xBC\xA2", 4},
      {"Hangul syllables", "\xEA\xB0\x80", 2},
      {"an emoji", "\xF0\x9F\x9A\x9C!", 3},
      {"the euro sign", "\xE2\x82\xAC 5", 3},
      {"a zero width space",
       "a\xE2\x80\x8B"
       "b",
       2},
      {"controls as their escapes", std::string("\t\x1b\0\x7f", 4), 14},
      {"a C1 control as its escape",
       "\xC2\x9B"
       "2J",
       10},
      {"bytes that are not UTF-8 as their escapes", "a\xFF\xC3(", 10},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(DisplayWidth(test.text), test.width) << test.what;
    // The escape is plain ASCII here, so its size is its width: tab as \t takes 2, and ESC, NUL
    // and DEL take 4 each, 14 in all.
    if (HasControls(test.text, KeptControls::None)) {
      EXPECT_EQ(DisplayWidth(test.text), EscapeControls(test.text, KeptControls::None).size())
          << test.what << ": as wide as its escape";
    }
  }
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
    // "a\tb\r\nc" has controls for a terminal but none for a workbook, which keeps tabs and line
    // ends.
    EXPECT_EQ(HasControls(test.text, KeptControls::None), test.text != test.forTerminal)
        << test.what;
    EXPECT_EQ(HasControls(test.text, KeptControls::TabAndLineEnds), test.text != test.forWorkbook)
        << test.what;
  }
  // A cell's length as spreadsheets count it: a code point past U+FFFF takes two units.
  EXPECT_EQ(Utf16Length("M\xC3\xBCller\xF0\x9F\x98\x80"), 8u);
}

}  // namespace
