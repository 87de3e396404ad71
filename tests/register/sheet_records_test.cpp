// SPDX-License-Identifier: GPL-3.0-or-later
// A register's records from a workbook: a sheet that cannot be read past a row keeps the assets
// before it and ends in one failure that names the row; the records read ahead are bounded by
// their bytes, whatever their texts, and a thread to read them that cannot start is named.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "io/byte_source.h"
#include "io/io_errors.h"
#include "register/read_ahead_records.h"
#include "register/register_records.h"
#include "tests/formats/zip_maker.h"

namespace {

using namespace depreciation;

// Feeds registers to the record readers and checks what they hand on, how much they hold and how
// they fail. The first test zips a small workbook in memory and reads it through
// OpenRegisterRecords until Next returns false. The others wrap LongNames, a source that makes its
// records up, in ReadAheadRecords, which reads it on a thread of its own. The last of them runs in
// a forked child, whose exit status carries the result back.
std::string WorkbookWithRows(const std::string& rows) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string relationships =
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string package = "http://schemas.openxmlformats.org/package/2006/relationships";
  // The parts lead to one another: the package's relationships name the workbook, its sheet's r:id
  // "r1" is looked up in the workbook's own relationships, and that names the worksheet. An id or
  // path changed in one must be changed in the other. The rows go in unescaped, so a test can pass
  // broken XML.
  return depreciation::testing::MakeZip({
      {"_rels/.rels", "<Relationships xmlns=\"" + package + "\"><Relationship Id=\"r1\" Type=\"" +
                          relationships +
                          "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + relationships +
                              "\"><sheets><sheet name=\"Register\" sheetId=\"1\" r:id=\"r1\"/>"
                              "</sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"" + package + "\"><Relationship Id=\"r1\" Type=\"" + relationships +
           "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml",
       "<worksheet xmlns=\"" + main + "\"><sheetData>" + rows + "</sheetData></worksheet>"},
  });
}

// The texts are inline, so the workbook needs no shared strings part. The cells carry no reference
// and fall into columns A, B and C by their order.
std::string Row(long number, const std::string& name) {
  return "<row r=\"" + std::to_string(number) + "\"><c t=\"inlineStr\"><is><t>" + name +
         "</t></is></c><c t=\"inlineStr\"><is><t>15/03/2003</t></is></c><c><v>1000</v></c></row>";
}

TEST(SheetRecords, ASheetThatCannotBeReadPastARowKeepsTheAssetsBeforeIt) {
  std::string rows =
      "<row r=\"1\"><c t=\"inlineStr\"><is><t>Asset</t></is></c><c t=\"inlineStr\"><is><t>"
      "Purchase Date</t></is></c><c t=\"inlineStr\"><is><t>Value</t></is></c></row>";
  // Row 1 is the heading, so rows 2 to 3001 make 3,000 assets.
  for (long row = 2; row <= 3001; ++row) rows += Row(row, "asset " + std::to_string(row));
  // The v element is closed by a c tag, which stops the XML parser in row 3002. Row 3003 is well
  // formed and would add to the count if reading went on.
  rows += "<row r=\"3002\"><c><v>1</c></row>" + Row(3003, "never read");
  const std::string workbook = WorkbookWithRows(rows);
  // One parser and four must give the same assets and the same failure, whatever order the parts
  // of the sheet are parsed in.
  for (const unsigned parsers : {1u, 4u}) {
    TextByteSource input(workbook);
    RegisterReading reading;
    reading.fileName = "book.xlsx";
    reading.parsers = parsers;
    // The sheet has no Life column, so each asset's life is given here.
    reading.columns.life = "5";
    const auto records = OpenRegisterRecords(input, reading);
    std::vector<AssetRecord> assets;
    AssetRecord asset;
    while (records->Next(asset)) assets.push_back(asset);
    // 3,000 assets and one record for the failure. The asset of row n is at index n - 2, so index
    // 2999 is row 3001, the last one before the break.
    ASSERT_EQ(assets.size(), 3001u) << parsers;
    EXPECT_EQ(assets[2999].name, "asset 3001");
    EXPECT_FALSE(assets[2999].fault);
    const AssetRecord& lost = assets.back();
    EXPECT_EQ(lost.line, 3002);
    // Tells a failure of the whole file from a fault in one asset's cells; both arrive as records,
    // not as exceptions.
    EXPECT_TRUE(lost.faultOfTheFile);
    EXPECT_EQ(lost.fault,
              "the sheet could not be read past row 3,002: not well-formed XML: mismatched tag");
  }
}

// Records of names of `nameBytes` each, `count` of them.
class LongNames final : public RegisterRecords {
 public:
  LongNames(std::size_t count, std::size_t nameBytes) : left_(count), nameBytes_(nameBytes) {}
  // Lines are numbered from 1 without gaps, so a reader can tell a lost, repeated or reordered
  // record. The asset is reset first so that nothing of the previous one remains.
  bool Next(AssetRecord& asset) override {
    if (left_ == 0) return false;
    --left_;
    asset = AssetRecord{};
    asset.name.assign(nameBytes_, 'n');
    asset.line = static_cast<long>(++made_);
    return true;
  }
  const std::string& Place() const override { return place_; }
  // The tests here need no columns, so a call ends in an exception and not in made-up ones.
  const RegisterColumns& Columns() const override { throw std::logic_error("no columns"); }

 private:
  std::size_t left_;
  std::size_t nameBytes_;
  std::size_t made_ = 0;
  std::string place_ = "names";
};

TEST(ReadAheadRecords, HoldsAFewHundredKilobytesWhateverTheRecords) {
  // The names alone come to about 200 KB, 20 MB and 40 MiB, so a reader that held every record
  // would go far past the bound in the larger cases.
  struct Case {
    const char* what;
    std::size_t count;
    std::size_t nameBytes;
  } cases[] = {
      {"short names", 20000, 10},
      {"names of 50 KB", 400, 50000},
      {"names of 1 MiB", 40, 1 << 20},
  };
  for (const Case& c : cases) {
    ReadAheadRecords ahead(std::make_unique<LongNames>(c.count, c.nameBytes));
    AssetRecord asset;
    std::size_t read = 0;
    while (ahead.Next(asset)) {
      ASSERT_EQ(asset.line, static_cast<long>(++read)) << c.what;
      ASSERT_EQ(asset.name.size(), c.nameBytes) << c.what;
    }
    EXPECT_EQ(read, c.count) << c.what;
    // All names in a case have one size, so one record's bytes stand for any of them.
    const std::size_t record = ReadAheadRecords::HeldBytes(asset);
    // A record is never split, so the bound allows one whole record beyond the bytes ahead and a
    // batch.
    EXPECT_LE(ahead.MostBytesHeld(),
              ReadAheadRecords::kBytesAhead + ReadAheadRecords::kBatchBytes + record)
        << c.what;
  }
}

// A sanitizer's shadow memory cannot live within the address space the next test leaves.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
// The call stands inside this branch because a compiler without __has_feature could not parse it.
constexpr bool kSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// In a child whose address space has no room for another thread's stack (one larger than any
// stack the library keeps for reuse), the thread that reads ahead cannot start: a ResourceError
// that names it.
TEST(ReadAheadRecords, AThreadThatCannotStartIsAResourceErrorNamingIt) {
  if (kSanitized) GTEST_SKIP() << "under a sanitizer";
  // The limit and the default stack size hold for a whole process, so they are set in a child and
  // end with it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    pthread_attr_t large;
    pthread_attr_init(&large);
    pthread_attr_setstacksize(&large, std::size_t{64} << 20);
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    // The first figure in statm is the process's size in pages. With 4,096-byte pages and 50,000
    // of them the limit is 204,800,000 + 1,048,576 bytes: 1 MiB for small allocations, far too
    // little for a 64 MiB stack.
    const rlim_t room = pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)) + (1 << 20);
    const rlimit limit{room, room};
    // Status 3 means the child could not be set up. _exit skips the exit handlers and buffers
    // copied from the parent, which would otherwise run or be written twice.
    if (pthread_setattr_default_np(&large) != 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    int status = 1;  // the thread started
    try {
      const ReadAheadRecords ahead(std::make_unique<LongNames>(1, 1));
    } catch (const ResourceError& error) {
      const std::string_view message = error.what();
      status =
          message.starts_with("cannot start the thread that reads the register ahead: ") ? 0 : 2;
    } catch (...) {
      status = 2;
    }
    _exit(status);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit status to read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the thread started; 2: another failure or message";
}

}  // namespace
