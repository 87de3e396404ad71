// SPDX-License-Identifier: GPL-3.0-or-later
// Office Open XML escapes: what a writer must escape, and a text decoded as it comes in pieces
// as it is decoded whole.
#include <gtest/gtest.h>

#include <string>

#include "text/ooxml_text.h"

namespace {

using namespace depreciation;

TEST(OoxmlText, WhatAReaderTakesForAnEscape) {
  for (const char* escape : {"_x0001_", "_x005F_", "_x005f_", "_xD800_", "_xFFFF_", "_x0041_b"}) {
    EXPECT_TRUE(StartsOoxmlEscape(escape)) << escape;
  }
  for (const char* plain : {"_x0001", "_X0041_", "_x00G1_", "x0041_", "_x041_", "__x0041_", ""}) {
    EXPECT_FALSE(StartsOoxmlEscape(plain)) << plain;
  }
}

TEST(OoxmlText, DecodedInPiecesAsWhole) {
  for (std::string text : {std::string("line_x000D__x000A_two _x005F_x0041_ _xD800_ __x0041__"),
                           std::string("_x0041_") + std::string(100, 'a') + "_x00e9__x0042",
                           std::string(50, '_') + "x0041_", std::string("no escape at all")}) {
    std::string whole = text;
    DecodeOoxmlEscapes(whole);
    for (std::size_t piece = 1; piece <= 9; ++piece) {
      // As a reader decodes it: each piece as it comes, the last 6 bytes held back.
      std::string pending;
      std::string decoded;
      for (std::size_t at = 0; at < text.size(); at += piece) {
        pending += text.substr(at, piece);
        if (pending.size() > 6) {
          pending.erase(0, AppendDecodedOoxml(pending, pending.size() - 6, decoded));
        }
      }
      AppendDecodedOoxml(pending, pending.size(), decoded);
      EXPECT_EQ(decoded, whole) << text << " in pieces of " << piece;
    }
  }
  std::string decoded = "line_x000D__x000A_two _x005F_x0041_";
  DecodeOoxmlEscapes(decoded);
  EXPECT_EQ(decoded, "line\r\ntwo _x0041_");
}

}  // namespace
