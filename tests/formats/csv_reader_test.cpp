// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV reader wherever its input is cut: records, line ends of every kind, faults that name
// the lines they take, the limit on a record's size, and other separators.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "csv/csv_reader.h"
#include "io/byte_source.h"

namespace {

using namespace depreciation;

// A record with a fault is returned like any other and so ends up in the list; callers look at its
// fault. The same record object is filled again by each call of Next and copied into the list.
std::vector<CsvRecord> ReadAll(ByteSource& source, char separator = ',') {
  CsvReader reader(source, separator);
  std::vector<CsvRecord> records;
  CsvRecord record;
  while (reader.Next(record)) records.push_back(record);
  return records;
}

// Hands the text over in pieces of the given size, so that a test can choose where the input is
// cut.
std::vector<CsvRecord> ReadAll(const std::string& text, std::size_t pieceSize,
                               char separator = ',') {
  TextByteSource source(text, pieceSize);
  return ReadAll(source, separator);
}

// Reads `text` whole and cut into small pieces, which must read the same; the whole reading.
std::vector<CsvRecord> ReadEveryWay(const std::string& text, char separator = ',') {
  // The pieces of 65,536 bytes are larger than the texts given to this function, so this reading
  // is not cut and serves as the measure for the others.
  const std::vector<CsvRecord> whole = ReadAll(text, 1 << 16, separator);
  // With such small pieces the cuts fall inside a byte-order mark, between CR and LF, and between
  // the two quotes of a doubled one, where a reader has to carry its state over to the next piece.
  for (std::size_t pieceSize : {1, 2, 3, 5, 8}) {
    const std::vector<CsvRecord> cut = ReadAll(text, pieceSize, separator);
    EXPECT_EQ(cut.size(), whole.size()) << pieceSize;
    // A wrong number of records is reported above without ending the test, so the loop stops at
    // the shorter list.
    for (std::size_t i = 0; i < std::min(cut.size(), whole.size()); ++i) {
      EXPECT_EQ(cut[i].fields, whole[i].fields) << pieceSize << " record " << i;
      EXPECT_EQ(cut[i].line, whole[i].line) << pieceSize << " record " << i;
      EXPECT_EQ(cut[i].lineCount, whole[i].lineCount) << pieceSize << " record " << i;
      EXPECT_EQ(cut[i].fault, whole[i].fault) << pieceSize << " record " << i;
    }
  }
  return whole;
}

// Zeros without end, as /dev/zero gives them.
class EndlessZeros final : public ByteSource {
 public:
  explicit EndlessZeros(std::string start) : start_(std::move(start)) {}
  // Gives the starting text first and zeros after it, and fills the buffer each time. It never
  // reports an end, so only the reader's own limit can stop a test that uses it.
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min(size, start_.size());
    std::copy_n(start_.data(), count, buffer);
    // What has been handed out is removed, so a start longer than one buffer goes on in the next
    // call.
    start_.erase(0, count);
    std::fill(buffer + count, buffer + size, '\0');
    return size;
  }

 private:
  std::string start_;
};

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
  const std::vector<CsvRecord> records = ReadEveryWay(text);
  ASSERT_EQ(records.size(), 7u);
  // A malformed record keeps only what was read before its fault: "bad" and "after", without the
  // rest of their lines. An empty last field, as after "c" in the first record, is kept.
  const std::vector<std::vector<std::string>> fields = {
      {"a", "b\"c", ""}, {"multi\r\nline", "x"}, {"plain"}, {"", "q"}, {"bad"},
      {"after"},         {"open,\nnever closed"}};
  const std::vector<long> lines = {1, 3, 5, 6, 7, 8, 9};
  const std::vector<long> lineCounts = {1, 2, 1, 1, 1, 1, 2};
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].fields, fields[i]) << i;
    EXPECT_EQ(records[i].line, lines[i]) << i;
    EXPECT_EQ(records[i].lineCount, lineCounts[i]) << i;
    // The first four records are good and the last three have faults. After a malformed record the
    // reader goes on with the next line.
    EXPECT_EQ(records[i].fault.empty(), i < 4) << i << records[i].fault;
  }
  EXPECT_EQ(records[4].faultKind, CsvFault::Malformed);
  EXPECT_EQ(records[6].faultKind, CsvFault::UnterminatedQuote);

  // A mark that is only begun is text.
  EXPECT_EQ(ReadAll("\xEF\xBBx", 1)[0].fields[0], "\xEF\xBBx");
  EXPECT_TRUE(ReadAll("", 1).empty());
  // A byte-order mark and empty lines alone hold no record, not even an empty one.
  EXPECT_TRUE(ReadAll("\xEF\xBB\xBF\n\r\n\r", 1).empty());
}

struct Expected {
  std::vector<std::string> fields;
  // The line the record begins on, counted from 1; lineCount is the number of lines it takes up,
  // more than one when a quoted field holds line ends.
  long line;
  long lineCount;
};

TEST(CsvReader, EveryKindOfLineEnd) {
  const struct {
    const char* what;
    std::string text;
    std::vector<Expected> records;
  } cases[] = {
      {"lone CR, as spreadsheets on old Macintoshes write",
       "a,b\rc,d\r",
       {{{"a", "b"}, 1, 1}, {{"c", "d"}, 2, 1}}},
      {"mixed in one file",
       "a\rb\nc\r\nd",
       {{{"a"}, 1, 1}, {{"b"}, 2, 1}, {{"c"}, 3, 1}, {{"d"}, 4, 1}}},
      {"two CRs are two line ends", "a\r\rb\r", {{{"a"}, 1, 1}, {{"b"}, 3, 1}}},
      {"empty lines of each kind", "\r\r\n\n\ra\n\r", {{{"a"}, 5, 1}}},
      {"after a closing quote",
       "\"a\"\r\"b\"\r\n\"c\"",
       {{{"a"}, 1, 1}, {{"b"}, 2, 1}, {{"c"}, 3, 1}}},
      {"after a separator: an empty last field",
       "a,\rb,\r\n",
       {{{"a", ""}, 1, 1}, {{"b", ""}, 2, 1}}},
      {"kept inside a quoted field, and counted",
       "\"x\ry\r\nz\nw\",v\rnext",
       {{{"x\ry\r\nz\nw", "v"}, 1, 4}, {{"next"}, 5, 1}}},
  };
  for (const auto& test : cases) {
    // Pieces of one byte part each CR from its LF, and the pair must still count as a single line
    // end.
    const std::vector<CsvRecord> records = ReadEveryWay(test.text);
    ASSERT_EQ(records.size(), test.records.size()) << test.what;
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].fields, test.records[i].fields) << test.what << " " << i;
      EXPECT_EQ(records[i].line, test.records[i].line) << test.what << " " << i;
      EXPECT_EQ(records[i].lineCount, test.records[i].lineCount) << test.what << " " << i;
      EXPECT_EQ(records[i].fault, "") << test.what << " " << i;
    }
  }
}

std::string Lines(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

TEST(CsvReader, AnUnterminatedQuoteNamesTheLinesItTookIn) {
  const struct {
    const char* what;
    std::string text;
    long line;
    long lineCount;
    std::string fault;
  } cases[] = {
      {"a thousand good lines after it", "h\nA,1\n\"B,2\n" + Lines("C,3\n", 1000), 3, 1001,
       "unterminated quote; lines 3 to 1003 were read into one field"},
      {"the same with CR line ends", "h\rA,1\r\"B,2\r" + Lines("C,3\r", 1000), 3, 1001,
       "unterminated quote; lines 3 to 1003 were read into one field"},
      {"no line end at the end", "h\n\"B,2\nC,3", 2, 2,
       "unterminated quote; lines 2 to 3 were read into one field"},
      {"on the last line", "h\nA,\"B", 2, 1,
       "unterminated quote; the rest of line 2 was read into one field"},
      {"opened on a later line than the record's first", "h\n\"x\ny\",\"open\nmore\r\n", 2, 3,
       "unterminated quote; lines 3 to 4 were read into one field"},
  };
  for (const auto& test : cases) {
    const std::vector<CsvRecord> records = ReadEveryWay(test.text);
    ASSERT_FALSE(records.empty()) << test.what;
    // The record at fault is the last, since nothing is left to read after it.
    const CsvRecord& last = records.back();
    EXPECT_EQ(last.faultKind, CsvFault::UnterminatedQuote) << test.what;
    EXPECT_EQ(last.fault, test.fault) << test.what;
    EXPECT_EQ(last.line, test.line) << test.what;
    EXPECT_EQ(last.lineCount, test.lineCount) << test.what;
  }
}

TEST(CsvReader, ARecordOfMoreThanOneMebibyteEndsTheInput) {
  // Exactly as many bytes as a record may have, so the cases below can stand on the limit or one
  // byte past it.
  const std::string full(kMostRecordBytes, 'x');
  const std::string tooLong =
      "the record is longer than 1 MiB (1048576 bytes); the input is "
      "read no further";
  // The first record is measured from the start of the input, so a byte-order mark and empty lines
  // before it use up the limit too. A later record is measured from its own beginning.
  const std::string firstTooLong =
      "the first record does not end within the first 1 MiB (1048576 bytes) of the input; the "
      "input is read no further";
  // The line end does not count towards a record, but quotes do: a quoted field has to be two
  // bytes shorter to fit. A malformed record is still held to the limit while the rest of its line
  // is passed over.
  const struct {
    const char* what;
    std::string text;
    std::size_t records;  // read, the last of them the one at fault if there is a fault
    std::string fault;
    long line;
  } cases[] = {
      {"a record of 1 MiB reads", "h\n" + full + "\r\nnext\n", 3, "", 3},
      {"a quoted field of 1 MiB with its quotes", "h\n\"" + full.substr(2) + "\"\nnext\n", 3, "",
       3},
      {"one byte more does not, nor anything after it", "h\n" + full + "x\nnext\n", 2, tooLong, 2},
      {"a quoted field that runs on", "h\n\"" + full + "\nnext\n", 2,
       "the record is longer than 1 MiB (1048576 bytes), with the quote opened on line 2 open; "
       "the input is read no further",
       2},
      {"a malformed record whose line runs on", "h\na\"" + full + "\nnext\n", 2, tooLong, 2},
      {"headings of 1 MiB with the byte-order mark read",
       "\xEF\xBB\xBF" + full.substr(3) + "\nnext\n", 2, "", 2},
      {"headings that end later do not", "\xEF\xBB\xBF" + full.substr(2) + "\nnext\n", 1,
       firstTooLong, 1},
      {"nor headings after 1 MiB of empty lines", std::string(kMostRecordBytes + 1, '\n') + "h\n",
       1, firstTooLong, static_cast<long>(kMostRecordBytes + 2)},
  };
  for (const auto& test : cases) {
    const std::vector<CsvRecord> records = ReadAll(test.text, 1 << 16);
    // The checks below use back(), which needs at least one record.
    ASSERT_EQ(records.size(), test.records) << test.what;
    EXPECT_EQ(records.back().fault, test.fault) << test.what;
    EXPECT_EQ(records.back().faultKind, test.fault.empty() ? CsvFault::None : CsvFault::TooLong)
        << test.what;
    EXPECT_EQ(records.back().line, test.line) << test.what;
    // Cut into small pieces, the fault comes at the same place.
    const std::vector<CsvRecord> cut = ReadAll(test.text, 7);
    EXPECT_EQ(cut.size(), records.size()) << test.what;
    EXPECT_EQ(cut.back().fault, records.back().fault) << test.what;
  }

  // An endless input, as /dev/zero is, ends after 1 MiB whatever it is in.
  for (const char* start : {"", "h\nA,1\n", "h\n\"", "h\na\""}) {
    EndlessZeros zeros(start);
    const std::vector<CsvRecord> records = ReadAll(zeros);
    ASSERT_FALSE(records.empty()) << start;
    EXPECT_EQ(records.back().faultKind, CsvFault::TooLong) << start;
  }
}

// The record limit is the reader's own: a small one shows with small records what 1 MiB does.
TEST(CsvReader, TheRecordLimitIsTheReaders) {
  // All but one case begin with a short heading, so the limit is met in a later record; the one
  // without it gets the message about the first record.
  const struct {
    const char* what;
    // In bytes. The message gives 1024 as "1 KiB (1024 bytes)" but 16 as plain bytes.
    std::size_t limit;
    std::string text;
    std::size_t records;
    std::string fault;
  } cases[] = {
      {"a record of the limit reads", 16, "h\n" + std::string(16, 'x') + "\nnext\n", 3, ""},
      {"one byte more does not", 16, "h\n" + std::string(17, 'x') + "\nnext\n", 2,
       "the record is longer than 16 bytes; the input is read no further"},
      {"nor headings past it", 16, std::string(17, 'h') + "\nnext\n", 1,
       "the first record does not end within the first 16 bytes of the input; the input is read "
       "no further"},
      {"a limit in KiB", 1024, "h\n\"" + std::string(1100, 'x') + "\"\n", 2,
       "the record is longer than 1 KiB (1024 bytes), with the quote opened on line 2 open; the "
       "input is read no further"},
  };
  for (const auto& test : cases) {
    TextByteSource source(test.text, 5);
    // The limit is passed together with the separator when the reader is made; readers made
    // without it in the other tests keep to kMostRecordBytes.
    CsvReader reader(source, ',', CsvLimits{test.limit});
    std::vector<CsvRecord> records;
    CsvRecord record;
    while (reader.Next(record)) records.push_back(record);
    ASSERT_EQ(records.size(), test.records) << test.what;
    EXPECT_EQ(records.back().fault, test.fault) << test.what;
  }
}

// Only the chosen separator splits fields. With ";" the record ";x;" has three fields, the outer
// two empty, and "1,5" stays whole; a separator inside quotes is text.
TEST(CsvReader, OtherSeparators) {
  const struct {
    const char* what;
    std::string text;
    char separator;
    std::vector<std::vector<std::string>> records;
  } cases[] = {
      {"semicolons, with decimal commas left alone",
       "a;\"b;c\";1,5\r\n;x;\n",
       ';',
       {{"a", "b;c", "1,5"}, {"", "x", ""}}},
      {"tabs", "a\t\"b\tc\"\t1,5\n\t\n", '\t', {{"a", "b\tc", "1,5"}, {"", ""}}},
      {"a comma is then text", "a,b\n", ';', {{"a,b"}}},
  };
  for (const auto& test : cases) {
    // The small pieces are tried with each separator too, and the result must not depend on them.
    const std::vector<CsvRecord> records = ReadEveryWay(test.text, test.separator);
    ASSERT_EQ(records.size(), test.records.size()) << test.what;
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].fields, test.records[i]) << test.what << " " << i;
      EXPECT_EQ(records[i].fault, "") << test.what << " " << i;
    }
  }
}

}  // namespace
