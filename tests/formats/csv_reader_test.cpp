// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV reader: fields, quotes, line ends and the lines records begin on, however the bytes
// arrive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "byte_source.h"
#include "csv_reader.h"

namespace {

using namespace depreciation;

std::vector<CsvRecord> ReadAll(const std::string& text, std::size_t pieceSize) {
  TextByteSource source(text, pieceSize);
  CsvReader reader(source);
  std::vector<CsvRecord> records;
  CsvRecord record;
  while (reader.Next(record)) records.push_back(record);
  return records;
}

TEST(CsvReader, RecordsLinesAndFaults) {
  const std::string text =
      "\xEF\xBB\xBF"
      "a,\"b\"\"c\",\r\n"
      "\r\n"
      "\"multi\r\nline\",x\n"
      "plain\r,\"q\"\r\n"
      "bad\"quote,y\n"
      "\"after\"x,z\n"
      "\"open,\n"
      "never closed";
  const std::vector<CsvRecord> records = ReadAll(text, 1 << 16);
  ASSERT_EQ(records.size(), 6u);
  const std::vector<std::vector<std::string>> fields = {{"a", "b\"c", ""}, {"multi\r\nline", "x"},
                                                        {"plain\r", "q"},  {"bad"},
                                                        {"after"},         {"open,\nnever closed"}};
  const std::vector<long> lines = {1, 3, 5, 6, 7, 8};
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].fields, fields[i]) << i;
    EXPECT_EQ(records[i].line, lines[i]) << i;
    EXPECT_EQ(records[i].fault.empty(), i < 3) << i << records[i].fault;
  }

  // Cut into pieces of any size, the same text reads the same.
  for (std::size_t pieceSize : {1, 2, 3, 5, 8}) {
    const std::vector<CsvRecord> cut = ReadAll(text, pieceSize);
    ASSERT_EQ(cut.size(), records.size()) << pieceSize;
    for (std::size_t i = 0; i < cut.size(); ++i) {
      EXPECT_EQ(cut[i].fields, records[i].fields) << pieceSize;
      EXPECT_EQ(cut[i].line, records[i].line) << pieceSize;
      EXPECT_EQ(cut[i].fault, records[i].fault) << pieceSize;
    }
  }
  // A mark that is only begun is text.
  EXPECT_EQ(ReadAll("\xEF\xBBx", 1)[0].fields[0], "\xEF\xBBx");
  EXPECT_TRUE(ReadAll("", 1).empty());
  EXPECT_TRUE(ReadAll("\xEF\xBB\xBF\n\r\n", 1).empty());
}

}  // namespace
