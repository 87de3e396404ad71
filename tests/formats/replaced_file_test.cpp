// SPDX-License-Identifier: GPL-3.0-or-later
// The file --output replaces, written nameless or under its temporary name: nothing of it is
// seen under FILE's name before Commit, and nothing is left after a failed run or a signal's
// removal.
#include "io/replaced_file.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace depreciation;
namespace fs = std::filesystem;

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Text(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void Put(const ReplacedFile& file, const std::string& text) {
  ASSERT_EQ(write(file.Descriptor(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

ReplacementNames Names(bool nameless) {
  return {".book-XXXXXX", ".incomplete.book", "incomplete-XXXXXX.book", 5, [](int) { return true; },
          nameless};
}

TEST(ReplacedFile, NothingUnderAnyNameButTheTemporaryOneUntilItIsInPlace) {
  for (const bool nameless : {true, false}) {
    const ScratchFolder scratch("replaced");
    const fs::path target = scratch.Path() / "book";
    std::ofstream(target) << "older";
    {
      ReplacedFile file(target.string(), "book", -1, Names(nameless));
      Put(file, "newer");
      const std::vector<std::string> during = Entries(scratch.Path());
      if (nameless) {
        EXPECT_EQ(during, std::vector<std::string>{"book"});
      } else {
        ASSERT_EQ(during.size(), 2u);
        EXPECT_TRUE(during[0].starts_with(".book-")) << during[0];
      }
      EXPECT_EQ(Text(target), "older");
      file.Commit();
    }
    EXPECT_EQ(Text(target), "newer") << nameless;
    EXPECT_EQ(Entries(scratch.Path()), std::vector<std::string>{"book"}) << nameless;

    // A run that fails leaves the file as it was; a set-aside one goes beside it.
    {
      const ReplacedFile file(target.string(), "book", -1, Names(nameless));
      Put(file, "failed");
    }
    EXPECT_EQ(Entries(scratch.Path()), std::vector<std::string>{"book"}) << nameless;
    for (int run = 0; run < 2; ++run) {  // the second replaces the first's, which "we" wrote
      ReplacedFile file(target.string(), "book", -1, Names(nameless));
      Put(file, "part " + std::to_string(run));
      EXPECT_EQ(file.SetAside(), target.string() + ".incomplete.book");
    }
    EXPECT_EQ(Text(target.string() + ".incomplete.book"), "part 1") << nameless;
    EXPECT_EQ(Entries(scratch.Path()), (std::vector<std::string>{"book", "book.incomplete.book"}))
        << nameless;
  }
}

TEST(ReplacedFile, ASignalHandlerRemovesTheNamedTemporaryFile) {
  const ScratchFolder scratch("replaced");
  const fs::path target = scratch.Path() / "book";
  const ReplacedFile file(target.string(), "book", -1, Names(false));
  Put(file, "rows");
  EXPECT_EQ(Entries(scratch.Path()).size(), 1u);
  RemoveTemporaryFileNow();
  EXPECT_TRUE(Entries(scratch.Path()).empty());
  RemoveTemporaryFileNow();  // once only: the name may be someone else's by now
}

}  // namespace
