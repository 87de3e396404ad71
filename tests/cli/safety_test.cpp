// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing lost, nothing silently wrong: the built program against each way a run could destroy a
// file, drop a record or mislead, by kind: output safety, failed runs, descriptors, line ends,
// limits, workbook cells, signals and messages. (tests/cli/workbook_check.py reads the
// workbooks' cells back.)
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace {

using namespace depreciation::testing;
namespace fs = std::filesystem;

// A std::string, unlike a character pointer, can be joined to a literal with + directly.
const std::string kPrefix = "depreciation-schedule: ";
// Must stand above the registers below, which are built from it: constants in one file are
// initialised in the order they are written.
const std::string kHeadings = "Asset,Purchase Date,Value,Life\n";
const std::string kGoodRegister = kHeadings + "A,15/03/2003,10000,5\nB,01/01/2004,1600,2\n";
// The value of Bad is a 5 followed by three letters O, not zeros, so it reads like 5000 but is no
// number. One asset succeeds and one fails.
const std::string kOneBadRegister = kHeadings + "A,15/03/2003,10000,5\nBad,15/03/2003,5OOO,5\n";
// Stands for a file that was there before the run. It does not begin as a zip archive does, so
// IsWorkbook tells whether it has been replaced.
const std::string kOlderWorkbook = "the older workbook";

// The names in a folder, sorted because a directory is listed in no fixed order. Hidden names are
// included, so a leftover temporary file shows whatever it is called.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Looks at the four bytes a zip archive begins with and no further: enough to tell a new workbook
// from the text that stood there before, but no check of its contents.
bool IsWorkbook(const fs::path& path) { return ReadWholeFile(path).starts_with("PK\x03\x04"); }

// The last line that is not empty, without its line feed; "" if the text is nothing but line
// feeds. For "a\nb\n" the last character found is b, the line feed before it is at 1, and the
// result is "b".
std::string LastLine(const std::string& text) {
  const std::size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return "";
  const std::size_t start = text.rfind('\n', end);
  // With no earlier line feed `start` is npos, the largest value of its type, and `end - start`
  // wraps round to end + 1. For "abc" that is 3, the whole text.
  return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

std::string Lines(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

ProgramSetup Input(const std::string& text) {
  ProgramSetup setup;
  setup.input = text;
  return setup;
}

// Takes the setup by value, so it can be wrapped round Input(...) and leaves the caller's own
// setup unchanged.
ProgramSetup WithErrors(ProgramSetup setup, const StandardOutput& errors) {
  setup.errors = errors;
  return setup;
}

// A setup whose shell commands come before the program, for what has to be set in its environment
// first, such as TMPDIR or a ulimit.
ProgramSetup Shell(const std::string& first) {
  ProgramSetup setup;
  setup.shellFirst = first;
  return setup;
}

// Puts the cd before any shell commands the setup already has and joins them with &&, so that a
// folder that cannot be entered stops the run instead of letting it write elsewhere. The path
// stands in single quotes and so must not contain one.
ProgramRun RunIn(const fs::path& folder, std::vector<std::string> arguments,
                 ProgramSetup setup = {}) {
  // Relative names, as a user types them: the program runs in the folder.
  setup.shellFirst =
      "cd '" + folder.string() + "'" + (setup.shellFirst.empty() ? "" : " && " + setup.shellFirst);
  return RunProgramWith(std::move(arguments), setup);
}

// Each case makes a file that --output must refuse, runs the program, then checks that the
// register is unchanged and that the folder holds the same names as before.
TEST(OutputSafety, AFileThatMustNotBeReplacedIsAUsageErrorBeforeAnythingIsWritten) {
  const struct {
    const char* what;
    // Called once the register has been written, since the links point to it. The folder is passed
    // so that the file can be made inside it, but the name returned is mostly relative, as the
    // messages must repeat it just as it was typed.
    std::function<std::string(const fs::path&)> prepare;  // makes the file; its --output name
    // Gives the register as `-` with reg.csv opened as standard input. The arguments then name the
    // file once, so the clash can be seen only by comparing the files themselves and not their
    // names.
    bool fromStandardInput;
    std::string message;
  } cases[] = {
      {"the register itself", [](const fs::path&) { return "reg.csv"; }, false,
       "--output: reg.csv is the register being read; the workbook needs a file of its own"},
      {"a hard link to the register",
       [](const fs::path& folder) {
         fs::create_hard_link(folder / "reg.csv", folder / "hard.xlsx");
         return "hard.xlsx";
       },
       false,
       "--output: hard.xlsx is the register being read; the workbook needs a file of its own"},
      {"a symlink to the register",
       [](const fs::path& folder) {
         fs::create_symlink("reg.csv", folder / "soft.xlsx");
         return "soft.xlsx";
       },
       false,
       "--output: soft.xlsx is the register being read; the workbook needs a file of its own"},
      {"the file standard input is read from", [](const fs::path&) { return "reg.csv"; }, true,
       "--output: reg.csv is the register being read; the workbook needs a file of its own"},
      {"a device", [](const fs::path&) { return "/dev/null"; }, false,
       "--output: /dev/null is a device, not a workbook to replace"},
      {"a FIFO",
       [](const fs::path& folder) {
         mkfifo((folder / "fifo").c_str(), 0600);
         return "fifo";
       },
       false, "--output: fifo is a FIFO, not a workbook to replace"},
      {"a socket",
       [](const fs::path& folder) {
         // Binding a Unix socket is what creates its file, and closing the descriptor does not
         // remove it, so a file of that kind is left for the program to find.
         const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         const std::string path = (folder / "socket").string();
         // The address was zeroed and one byte fewer than its size is copied, so the path stays
         // terminated.
         std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
         // An EXPECT and not an ASSERT: an ASSERT returns without a value, which a function that
         // returns a name cannot do.
         EXPECT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         close(listening);
         return "socket";
       },
       false, "--output: socket is a socket, not a workbook to replace"},
      {"a folder",
       [](const fs::path& folder) {
         fs::create_directory(folder / "folder");
         return "folder";
       },
       false, "--output: folder is a folder, not a workbook to replace"},
  };
  for (const auto& test : cases) {
    const ScratchFolder scratch;
    WriteWholeFile(scratch.Path() / "reg.csv", kGoodRegister);
    const std::string output = test.prepare(scratch.Path());
    // Taken after `prepare`, so that the links, FIFO, socket or folder it made count as already
    // there.
    const std::vector<std::string> before = Entries(scratch.Path());
    ProgramSetup setup;
    if (test.fromStandardInput) setup.inputPath = (scratch.Path() / "reg.csv").string();
    const ProgramRun run = RunIn(scratch.Path(),
                                 {"register", test.fromStandardInput ? "-" : "reg.csv", "--format",
                                  "xlsx", "--output", output},
                                 setup);
    EXPECT_EQ(run.status, 2) << test.what;
    EXPECT_EQ(run.err, kPrefix + test.message + "\n") << test.what;
    EXPECT_EQ(ReadWholeFile(scratch.Path() / "reg.csv"), kGoodRegister) << test.what;
    EXPECT_EQ(Entries(scratch.Path()), before) << test.what << ": nothing left behind";
  }
}

// Replacing a file by a new one would normally give it the default mode and the group of whoever
// runs the program. These cases show that the old file's mode and group are carried over.
TEST(OutputSafety, TheReplacedFileKeepsItsPlaceModeAndGroup) {
  const struct {
    const char* what;
    mode_t mode;  // of the older workbook; 0 for none
    gid_t group;
  } cases[] = {
      {"owner only", 0600, 0},
      {"group may read", 0640, 4321},
      {"everyone may read", 0644, 0},
  };
  for (const auto& test : cases) {
    const ScratchFolder scratch;
    WriteWholeFile(scratch.Path() / "book.xlsx", kOlderWorkbook);
    // Set with chmod and not when the file is created, because the umask would take bits away
    // there.
    chmod((scratch.Path() / "book.xlsx").c_str(), test.mode);
    // An owner of -1 leaves the owner as it is. The group is a bare number and needs no entry in
    // the system's list of groups. The test cannot go on without it, so this is an ASSERT.
    ASSERT_EQ(chown((scratch.Path() / "book.xlsx").c_str(), static_cast<uid_t>(-1), test.group), 0)
        << test.what << ": the tests run as root, who may set any group";
    const ProgramRun run = RunIn(scratch.Path(), {"--date", "15/03/2003", "--value", "10000",
                                                  "--format", "xlsx", "--output", "book.xlsx"});
    EXPECT_EQ(run.status, 0) << test.what << run.err;
    struct stat status {};
    ASSERT_EQ(stat((scratch.Path() / "book.xlsx").c_str(), &status), 0);
    EXPECT_TRUE(IsWorkbook(scratch.Path() / "book.xlsx")) << test.what;
    // The mask drops the bits that tell the kind of file and keeps the permissions with the set-id
    // and sticky bits.
    EXPECT_EQ(status.st_mode & 07777, test.mode) << test.what;
    EXPECT_EQ(status.st_gid, test.group) << test.what;
    EXPECT_EQ(Entries(scratch.Path()), std::vector<std::string>{"book.xlsx"}) << test.what;
  }

  // A symlink is followed: its target is replaced, and the link stays a link.
  const ScratchFolder scratch;
  // The target is in a folder of its own, apart from the link, so a file left behind beside the
  // target would show in that folder's listing.
  fs::create_directory(scratch.Path() / "books");
  WriteWholeFile(scratch.Path() / "books" / "real.xlsx", kOlderWorkbook);
  fs::create_symlink("books/real.xlsx", scratch.Path() / "link.xlsx");
  const ProgramRun linked =
      RunIn(scratch.Path(), {"register", "-", "--format", "xlsx", "--output", "link.xlsx"},
            Input(kGoodRegister));
  EXPECT_EQ(linked.status, 0) << linked.err;
  // is_symlink looks at the link and does not follow it, so it would be false if the workbook had
  // taken the link's place.
  EXPECT_TRUE(fs::is_symlink(scratch.Path() / "link.xlsx"));
  EXPECT_TRUE(IsWorkbook(scratch.Path() / "books" / "real.xlsx"));
  EXPECT_EQ(Entries(scratch.Path() / "books"), std::vector<std::string>{"real.xlsx"});

  // A name as long as a name may be: the temporary file's name is short.
  const std::string longName = std::string(250, 'n') + ".xlsx";
  const ProgramRun longOne = RunIn(scratch.Path(), {"--date", "15/03/2003", "--value", "1",
                                                    "--format", "xlsx", "--output", longName});
  EXPECT_EQ(longOne.status, 0) << longOne.err;
  EXPECT_TRUE(IsWorkbook(scratch.Path() / longName));
}

// A workbook with assets missing must not pass for a complete one. The older file therefore stays
// under its name, and what did succeed goes to a file marked incomplete, or to none if nothing
// succeeded.
TEST(FailedRuns, NoWorkbookUnderTheNameAskedForUnlessTheRunIsComplete) {
  const struct {
    const char* what;
    std::vector<std::string> arguments;  // --format xlsx --output book.xlsx follow
    std::string input;
    int status;
    // Sorted as Entries gives them, so book.incomplete.xlsx comes before book.xlsx.
    std::vector<std::string> left;  // the folder's files afterwards
    // The last line of the messages alone; lines about single assets may come before it.
    std::string lastMessage;
  } cases[] = {
      {"a typo in a single run's value",
       {"--date", "15/03/2003", "--value", "5OOO"},
       "",
       1,
       {"book.xlsx"},
       kPrefix + "conversion error: Value: \"5OOO\" is not a number"},
      {"a register with one asset that fails",
       {"register", "-"},
       kOneBadRegister,
       1,
       {"book.incomplete.xlsx", "book.xlsx"},
       kPrefix + "the assets that did not fail (1 of 2) are in book.incomplete.xlsx; book.xlsx "
                 "is left as it was"},
      {"a register whose every asset fails",
       {"register", "-"},
       kHeadings + "Bad,15/03/2003,5OOO,5\nWorse,31/02/2003,1,1\n",
       1,
       {"book.xlsx"},
       kPrefix + "2 of 2 assets failed"},
      {"a register without a required heading",
       {"register", "-"},
       "Asset,Value\nA,1\n",
       2,
       {"book.xlsx"},
       kPrefix + "-:1: no heading \"Purchase Date\" (the headings are Asset, Purchase Date, Value "
                 "and Life)"},
  };
  for (const auto& test : cases) {
    const ScratchFolder scratch;
    WriteWholeFile(scratch.Path() / "book.xlsx", kOlderWorkbook);
    std::vector<std::string> arguments = test.arguments;
    arguments.insert(arguments.end(), {"--format", "xlsx", "--output", "book.xlsx"});
    const ProgramRun run = RunIn(scratch.Path(), arguments, Input(test.input));
    EXPECT_EQ(run.status, test.status) << test.what;
    EXPECT_EQ(ReadWholeFile(scratch.Path() / "book.xlsx"), kOlderWorkbook) << test.what;
    EXPECT_EQ(Entries(scratch.Path()), test.left) << test.what;
    EXPECT_EQ(LastLine(run.err), test.lastMessage) << test.what;
  }
  // The incomplete workbook holds the assets that did not fail, and keeps the file's mode.
  const ScratchFolder scratch;
  // Without an extension here, and the incomplete file is still named with .xlsx at its end: book
  // becomes book.incomplete.xlsx, just as book.xlsx does above.
  WriteWholeFile(scratch.Path() / "book", kOlderWorkbook);
  chmod((scratch.Path() / "book").c_str(), 0600);
  const ProgramRun run =
      RunIn(scratch.Path(), {"register", "-", "--format", "xlsx", "--output", "book"},
            Input(kOneBadRegister));
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(IsWorkbook(scratch.Path() / "book.incomplete.xlsx"));
  struct stat status {};
  ASSERT_EQ(stat((scratch.Path() / "book.incomplete.xlsx").c_str(), &status), 0);
  // The older file was for its owner alone. The incomplete workbook holds the same kind of
  // figures, so it must not be readable by more people.
  EXPECT_EQ(status.st_mode & 07777, 0600u);
}

// The name of an incomplete workbook is one the user did not ask for, so whatever already stands
// there may be theirs. It is replaced only if it is recognised as this program's and may be
// written; otherwise a fresh short name is used.
TEST(FailedRuns, TheIncompleteWorkbookReplacesOnlyAWorkbookThisProgramWrote) {
  // A workbook this program wrote, as an earlier failed run left it.
  std::string ours;
  {
    // A scope of its own, so that the folder is used just to produce the bytes, which are then
    // copied into the cases.
    const ScratchFolder scratch;
    RunIn(scratch.Path(), {"register", "-", "--format", "xlsx", "--output", "book.xlsx"},
          Input(kOneBadRegister));
    ours = ReadWholeFile(scratch.Path() / "book.incomplete.xlsx");
  }
  // If the first run had written nothing, the cases built on `ours` would test an empty file, so
  // the test stops here.
  ASSERT_TRUE(ours.starts_with("PK\x03\x04"));
  // With .xlsx it has 255 characters. The suffix .incomplete.xlsx would make it 266, more than a
  // name may have, so the run has to fall back on the short one.
  const std::string longStem(250, 'b');  // with ".xlsx", the longest name a folder holds
  const struct {
    const char* what;
    std::string output;
    // nullopt means that no such file is made, which is not the same as an empty one.
    std::optional<std::string> existing;  // book.incomplete.xlsx before the run
    // Where it is 0444 the tests still run as root, who could write the file all the same, so the
    // program has to go by the mode and not by whether opening it succeeds.
    mode_t existingMode;
    bool shortName;  // the workbook goes to incomplete-XXXXXX.xlsx
  } cases[] = {
      {"none there", "book.xlsx", std::nullopt, 0, false},
      {"a workbook this program wrote", "book.xlsx", ours, 0644, false},
      {"the user's notes", "book.xlsx", "my notes", 0644, true},
      {"another zip archive", "book.xlsx", std::string("PK\x03\x04", 4) + "other", 0644, true},
      {"a write-protected workbook of ours", "book.xlsx", ours, 0444, true},
      {"a name too long for the suffix", longStem + ".xlsx", std::nullopt, 0, true},
  };
  for (const auto& test : cases) {
    const ScratchFolder scratch;
    const fs::path incomplete = scratch.Path() / "book.incomplete.xlsx";
    if (test.existing) {
      WriteWholeFile(incomplete, *test.existing);
      chmod(incomplete.c_str(), test.existingMode);
    }
    const ProgramRun run =
        RunIn(scratch.Path(), {"register", "-", "--format", "xlsx", "--output", test.output},
              Input(kOneBadRegister));
    EXPECT_EQ(run.status, 1) << test.what;
    std::vector<std::string> names = Entries(scratch.Path());
    // The six characters in the middle differ from run to run, so the name is known by its two
    // ends and its length: 11 + 6 + 5 = 22.
    const auto shortOne = std::find_if(names.begin(), names.end(), [](const std::string& name) {
      return name.starts_with("incomplete-") && name.ends_with(".xlsx") && name.size() == 22;
    });
    if (test.shortName) {
      // Must stop the test if nothing was found, because the lines after it read through the
      // iterator.
      ASSERT_NE(shortOne, names.end()) << test.what;
      EXPECT_TRUE(IsWorkbook(scratch.Path() / *shortOne)) << test.what;
      EXPECT_EQ(LastLine(run.err), kPrefix + "the assets that did not fail (1 of 2) are in " +
                                       *shortOne + "; " + test.output + " is left as it was")
          << test.what;
      if (test.existing) {
        EXPECT_EQ(ReadWholeFile(incomplete), *test.existing) << test.what;
      }
      // Done last, since it makes the iterator invalid. What is left must be the file that was
      // there before, or nothing.
      names.erase(shortOne);
      EXPECT_EQ(names, test.existing ? std::vector<std::string>{"book.incomplete.xlsx"}
                                     : std::vector<std::string>{})
          << test.what;
    } else {
      EXPECT_EQ(shortOne, names.end()) << test.what;
      EXPECT_TRUE(IsWorkbook(incomplete)) << test.what;
      EXPECT_EQ(names, std::vector<std::string>{"book.incomplete.xlsx"}) << test.what;
    }
  }
  // The longest name a folder holds is written when the run is complete.
  const ScratchFolder scratch;
  // The same long name as the last case above, now with no failed asset: no suffix is needed, so
  // the name itself can be used.
  const ProgramRun good =
      RunIn(scratch.Path(), {"register", "-", "--format", "xlsx", "--output", longStem + ".xlsx"},
            Input(kGoodRegister));
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_EQ(Entries(scratch.Path()), std::vector<std::string>{longStem + ".xlsx"});
}

// A file its owner has made read-only is refused as a usage error, for a workbook and a journal
// alike. Renaming a new file over it would succeed, as that needs leave to write the folder and
// not the file, so the mode has to be looked at first.
TEST(OutputSafety, AWriteProtectedFileIsNotReplaced) {
  const struct {
    const char* what;
    std::vector<std::string> arguments;  // --output FILE follows
  } cases[] = {
      {"a workbook", {"register", "-", "--format", "xlsx"}},
      {"a single asset's workbook",
       {"--date", "15/03/2003", "--value", "1000", "--format", "xlsx"}},
      {"a journal", {"journal", "-", "--year", "2004"}},
  };
  for (const auto& test : cases) {
    const ScratchFolder scratch;
    WriteWholeFile(scratch.Path() / "kept", kOlderWorkbook);
    chmod((scratch.Path() / "kept").c_str(), 0444);
    std::vector<std::string> arguments = test.arguments;
    arguments.insert(arguments.end(), {"--output", "kept"});
    const ProgramRun run = RunIn(scratch.Path(), arguments, Input(kGoodRegister));
    EXPECT_EQ(run.status, 2) << test.what;
    EXPECT_EQ(run.err, kPrefix +
                           "--output: kept is write-protected (its owner may not write it); it "
                           "is not replaced\n")
        << test.what;
    EXPECT_EQ(ReadWholeFile(scratch.Path() / "kept"), kOlderWorkbook) << test.what;
    EXPECT_EQ(Entries(scratch.Path()), std::vector<std::string>{"kept"}) << test.what;
  }
}

// What a run writes into a pipe, read once it has ended (small outputs fit a pipe's buffer).
struct PipedRun {
  ProgramRun run;
  std::string piped;
};

// Gives the program the pipe's writing end as standard output, by its name under /proc. The pipe
// is read only after the run has ended, so an output larger than its buffer would leave the
// program waiting for a reader for ever.
PipedRun RunIntoPipe(std::vector<std::string> arguments, const std::string& input) {
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  PipedRun result;
  result.run = RunProgram(std::move(arguments), input,
                          {StandardOutput::Kind::Path, "/proc/self/fd/" + std::to_string(ends[1])});
  // Must come before the reading: while a writing end is open here, read would wait for more and
  // not report the end.
  close(ends[1]);
  std::array<char, 4096> buffer{};
  // Ends at 0, the end of the pipe, and also at -1, an error; either way what was read so far is
  // kept.
  for (ssize_t got = 0; (got = read(ends[0], buffer.data(), buffer.size())) > 0;) {
    result.piped.append(buffer.data(), static_cast<std::size_t>(got));
  }
  close(ends[0]);
  return result;
}

// /dev/stdout and /dev/fd/1 are written through as the open descriptor. Replacing them by a new
// file, as is done for an ordinary name, would not reach the reader of the pipe.
TEST(OutputSafety, DescriptorNamesAreTheDescriptorsTheyName) {
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::string begins;  // what the pipe's text begins with
  } cases[] = {
      {"a workbook to /dev/stdout",
       {"register", "-", "--format", "xlsx", "--output", "/dev/stdout"},
       "PK\x03\x04"},
      {"a workbook to /dev/fd/1",
       {"register", "-", "--format", "xlsx", "--output", "/dev/fd/1"},
       "PK\x03\x04"},
      {"a journal to /dev/stdout",
       {"journal", "-", "--year", "2004", "--output", "/dev/stdout"},
       "Date,Description,Account,Debit,Credit\n"},
  };
  for (const auto& test : cases) {
    const PipedRun run = RunIntoPipe(test.arguments, kGoodRegister);
    EXPECT_EQ(run.run.status, 0) << test.what << run.run.err;
    EXPECT_EQ(run.run.err, "") << test.what;
    EXPECT_TRUE(run.piped.starts_with(test.begins)) << test.what;
  }
  // Unlike a file, what goes into a pipe is written as it goes, the assets that did not fail too.
  const PipedRun failed = RunIntoPipe(
      {"register", "-", "--format", "xlsx", "--output", "/dev/stdout"}, kOneBadRegister);
  EXPECT_EQ(failed.run.status, 1);
  EXPECT_TRUE(failed.piped.starts_with("PK\x03\x04"));
  // A pipe has no older file to keep and no second name to use, so the messages end with the count
  // of failures and say nothing of a file left as it was.
  EXPECT_EQ(LastLine(failed.run.err), kPrefix + "1 of 2 assets failed");
  // A standard output closed at the start fails as a write to it, though /dev/null stands in.
  const ProgramRun closed =
      RunProgram({"journal", "-", "--year", "2004", "--output", "/dev/stdout"}, kGoodRegister,
                 {StandardOutput::Kind::Closed, ""});
  EXPECT_EQ(closed.status, 1);
  EXPECT_EQ(closed.err, kPrefix + "cannot write to /dev/stdout: Bad file descriptor\n");
}

TEST(OutputSafety, AJournalGoesToItsFileOnlyFromACompleteRun) {
  const ScratchFolder scratch;
  // The same journal on standard output, as the text that the file must hold byte for byte.
  const ProgramRun stdoutRun = RunProgram({"journal", "-", "--year", "2004"}, kGoodRegister);
  const ProgramRun good =
      RunIn(scratch.Path(), {"journal", "-", "--year", "2004", "--output", "books.csv"},
            Input(kGoodRegister));
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_EQ(good.out, "");
  EXPECT_EQ(ReadWholeFile(scratch.Path() / "books.csv"), stdoutRun.out);
  EXPECT_EQ(Entries(scratch.Path()), std::vector<std::string>{"books.csv"});

  // Runs over the file the good run has just written. Unlike a workbook, a failed journal leaves
  // no incomplete file beside it.
  const ProgramRun failed =
      RunIn(scratch.Path(), {"journal", "-", "--year", "2004", "--output", "books.csv"},
            Input(kOneBadRegister));
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "");
  EXPECT_EQ(LastLine(failed.err), kPrefix + "books.csv is left as it was");
  EXPECT_EQ(ReadWholeFile(scratch.Path() / "books.csv"), stdoutRun.out);
  EXPECT_EQ(Entries(scratch.Path()), std::vector<std::string>{"books.csv"});
}

TEST(Descriptors, AClosedStandardErrorNeverStopsTheRun) {
  // Many messages, so that the run writes to standard error after its reader has gone.
  std::string reg = kHeadings;
  // Good and bad assets take turns, 5000 of each, so messages and rows both keep coming through
  // the run.
  for (int i = 0; i < 5000; ++i) {
    const std::string number = std::to_string(i);
    reg.append("A").append(number).append(",15/03/2003,1000,5\nBad").append(number);
    reg.append(",15/03/2003,5OOO,5\n");
  }
  // The same register with its messages read as usual, for the rows that a run without a reader
  // must still give in full.
  const ProgramRun all = RunProgram({"register", "-", "--format", "csv"}, reg);
  const struct {
    const char* what;
    std::vector<std::string> arguments;
  } cases[] = {
      {"the table to standard output", {"register", "-", "--format", "csv"}},
      {"a workbook", {"register", "-", "--format", "xlsx", "--output", "book.xlsx"}},
  };
  for (const auto& test : cases) {
    const ScratchFolder scratch;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // With no reader left, a write to the pipe raises SIGPIPE or fails with EPIPE. Neither may end
    // the run when it is only messages that are lost.
    close(ends[0]);  // as `2>&1 >out | head -1` does once it has its line
    ProgramSetup setup = Input(reg);
    setup.errors = {StandardOutput::Kind::Path, "/proc/self/fd/" + std::to_string(ends[1])};
    const ProgramRun run = RunIn(scratch.Path(), test.arguments, setup);
    close(ends[1]);
    EXPECT_EQ(run.status, 1) << test.what;
    // Four arguments are the CSV run and more are the workbook run, which has --output as well.
    // The first must give all its rows and make no file; the second must leave its incomplete
    // workbook.
    if (test.arguments.size() == 4) {
      EXPECT_EQ(run.out, all.out) << test.what;
      EXPECT_TRUE(Entries(scratch.Path()).empty()) << test.what;
    } else {
      EXPECT_EQ(Entries(scratch.Path()), std::vector<std::string>{"book.incomplete.xlsx"})
          << test.what;
    }
  }
}

// TMPDIR is a folder that does not exist, so trying to keep a copy gives a message of its own. It
// must appear for input that begins as a zip archive and not for the other two, which are read as
// text and fail on their headings.
TEST(Descriptors, AWorkbookOnStandardInputIsCopiedToTmpdirOnlyOnceItSaysZip) {
  const struct {
    const char* what;
    std::string input;
    int status;
    std::string message;
  } cases[] = {
      {"a zip archive's beginning", std::string("PK\x03\x04", 4) + "not really", 2,
       "cannot read -: cannot keep a copy in /nonexistent-tmpdir (TMPDIR): No such file or "
       "directory"},
      {"text", "PK,not a zip\n", 2, "-:1: no heading \"Asset\""},
      {"binary bytes", std::string("\x01\x02PK\x03\x04", 6), 2, "-:1: no heading"},
  };
  for (const auto& test : cases) {
    ProgramSetup setup = Shell("export TMPDIR=/nonexistent-tmpdir");
    setup.input = test.input;
    const ProgramRun read = RunProgramWith({"register", "-"}, setup);
    EXPECT_EQ(read.status, test.status) << test.what;
    EXPECT_TRUE(read.err.starts_with(kPrefix + test.message)) << test.what << ": " << read.err;
  }
}

TEST(Descriptors, AClosedOrFullStandardStreamNeverMisleads) {
  // With standard error closed, no message lands in the workbook, which would take its number.
  const ScratchFolder scratch;
  const ProgramRun closedErrors =
      RunIn(scratch.Path(), {"register", "-", "--format", "xlsx", "--output", "book.xlsx"},
            WithErrors(Input(kOneBadRegister), {StandardOutput::Kind::Closed, ""}));
  EXPECT_EQ(closedErrors.status, 1);
  const std::string incomplete = ReadWholeFile(scratch.Path() / "book.incomplete.xlsx");
  EXPECT_TRUE(incomplete.starts_with("PK\x03\x04"));
  // A message written to the wrong descriptor would stand in the file as plain text, so looking
  // for the program's name finds it.
  EXPECT_EQ(incomplete.find(kPrefix), std::string::npos);

  // Standard input closed: the register cannot be read, which is said.
  ProgramSetup noInput;
  // Closed is not the same as empty: an empty input could be read and would lack headings, while a
  // closed one cannot be read at all.
  noInput.inputClosed = true;
  const ProgramRun closedInput = RunProgramWith({"register", "-"}, noInput);
  EXPECT_EQ(closedInput.status, 2);
  EXPECT_EQ(closedInput.err, kPrefix + "cannot read -: Bad file descriptor\n");

  // A full standard error never cuts standard output short.
  const std::string register_ = kOneBadRegister + Lines("C,01/01/2000,100,40\n", 2000);
  const ProgramRun all = RunProgram({"register", "-", "--format", "csv"}, register_);
  ASSERT_EQ(all.status, 1);
  // Writes to /dev/full fail for lack of space, so each attempt to give a message fails while
  // standard output works as usual.
  const ProgramRun fullErrors =
      RunProgramWith({"register", "-", "--format", "csv"},
                     WithErrors(Input(register_), {StandardOutput::Kind::Path, "/dev/full"}));
  EXPECT_EQ(fullErrors.status, 1);
  EXPECT_EQ(fullErrors.out, all.out);
}

TEST(LineEnds, EveryKindOfLineEndReadsTheSameRegister) {
  const ProgramRun lf = RunProgram({"register", "-", "--format", "csv"}, kGoodRegister);
  ASSERT_EQ(lf.status, 0);
  const struct {
    const char* what;
    std::string lineEnd;
  } cases[] = {{"CRLF", "\r\n"}, {"CR alone, as old Macintosh spreadsheets write", "\r"}};
  for (const auto& test : cases) {
    // Starts again from the text with line feeds for each kind of line end.
    std::string text = kGoodRegister;
    // The search goes on behind the text just put in. CRLF itself holds a line feed, so searching
    // again from the same place would find it and never finish.
    for (std::size_t at = text.find('\n'); at != std::string::npos;
         at = text.find('\n', at + test.lineEnd.size())) {
      text.replace(at, 1, test.lineEnd);
    }
    const ProgramRun run = RunProgram({"register", "-", "--format", "csv"}, text);
    EXPECT_EQ(run.status, 0) << test.what;
    EXPECT_EQ(run.out, lf.out) << test.what;
  }
  // One of each kind in a single file: CR after the headings, CRLF after the first asset and LF
  // after the second.
  const ProgramRun mixed = RunProgram({"register", "-", "--format", "csv"},
                                      "Asset,Purchase Date,Value,Life\rA,15/03/2003,10000,5\r\n"
                                      "B,01/01/2004,1600,2\n");
  EXPECT_EQ(mixed.out, lf.out);
}

TEST(Limits, EveryRecordIsReadOrNamed) {
  const std::string good = "A,15/03/2003,10000,5\n";
  // Exactly 1 MiB, 1048576 characters, so with anything added the record is over the limit.
  const std::string huge(std::size_t{1} << 20, 'x');
  const struct {
    const char* what;
    std::string input;
    int status;
    std::string err;
  } cases[] = {
      {"an unterminated quote takes in the thousand lines after it",
       kHeadings + good + "\"B,15/03/2003,1,1\n" + Lines(good, 1000), 1,
       kPrefix + "-:3: unterminated quote; lines 3 to 1003 were read into one field\n" + kPrefix +
           "1001 of 1002 assets failed\n"},
      {"a record of more than 1 MiB ends the reading, and says so",
       kHeadings + good + huge + "y,15/03/2003,1,1\n" + good, 1,
       kPrefix +
           "-:3: the record is longer than 1 MiB (1048576 bytes); the input is read no further\n" +
           kPrefix + "1 of 2 assets failed\n"},
      {"headings not complete within 1 MiB", "Asset,Purchase Date,Value,Life" + huge + "\n", 2,
       kPrefix + "-:1: the headings: the first record does not end within the first 1 MiB (1048576 "
                 "bytes) of the input; the input is read no further\n"},
  };
  for (const auto& test : cases) {
    const ProgramRun run = RunProgram({"register", "-", "--format", "csv"}, test.input);
    EXPECT_EQ(run.status, test.status) << test.what;
    EXPECT_EQ(run.err, test.err) << test.what;
  }
  // An endless register is read no further than its limit.
  const ProgramRun zeros = RunProgram({"register", "/dev/zero"});
  EXPECT_EQ(zeros.status, 2);
  EXPECT_EQ(
      zeros.err.rfind(kPrefix + "/dev/zero:1: the headings: the first record does not end", 0), 0u)
      << zeros.err;
}

TEST(WorkbookCells, WhatAWorkbookCannotHoldFailsItsAssetAndTheRunGoesOn) {
  const std::string ok = "OK,15/03/2003,100,1\n";
  // 13 digits before the point and 2 after it. One hundredth more makes 10,000,000,000,000.00, the
  // 16 digits of the case that fails.
  const std::string largest = "9,999,999,999,999.99";  // 15 digits: the most a workbook holds
  // The last case needs two assets: each amount fits by itself, but their B/F adds up to
  // 19,999,999,999,999.98, which has 16 digits. The message therefore names the Total and no
  // asset. Long names are cut to 40 characters in messages, with their full length after them.
  const struct {
    const char* what;
    std::string input;
    std::vector<std::string> options;
    int status;
    std::string err;
  } cases[] = {
      {"an amount of 15 digits fits",
       kHeadings + "Big,15/03/2003,\"" + largest + "\",1\n" + ok,
       {},
       0,
       ""},
      {"one of 16 digits does not",
       kHeadings + "Big,15/03/2003,\"10,000,000,000,000.00\",1\n" + ok,
       {},
       1,
       kPrefix +
           "-:2: asset \"Big\": B/F of 2003: \"10,000,000,000,000.00\" is too large for a "
           "workbook number: spreadsheets keep 15 digits\n" +
           kPrefix + "1 of 2 assets failed\n"},
      {"a name of 32,767 characters fits",
       kHeadings + std::string(32767, 'n') + ",1/1/2000,1,1\n",
       {},
       0,
       ""},
      {"one of 32,768 does not",
       kHeadings + std::string(32768, 'n') + ",1/1/2000,1,1\n" + ok,
       {},
       1,
       kPrefix + "-:2: asset \"" + std::string(40, 'n') + "\"... (32768 characters): Asset: \"" +
           std::string(40, 'n') +
           "\"... (32768 characters) is longer than a workbook cell holds (32767 characters)\n" +
           kPrefix + "1 of 2 assets failed\n"},
      {"a Total too large for a workbook names the Total and its year",
       kHeadings + Lines("Big,01/01/2003,\"" + largest + "\",1\n", 2),
       {"--year", "2003"},
       1,
       kPrefix +
           "Total of 2003: B/F: \"19,999,999,999,999.98\" is too large for a workbook number: "
           "spreadsheets keep 15 digits\n"},
  };
  for (const auto& test : cases) {
    const ScratchFolder scratch;
    std::vector<std::string> arguments = {"register", "-",        "--format",
                                          "xlsx",     "--output", "book.xlsx"};
    arguments.insert(arguments.end(), test.options.begin(), test.options.end());
    const ProgramRun run = RunIn(scratch.Path(), arguments, Input(test.input));
    EXPECT_EQ(run.status, test.status) << test.what;
    // Compares as much of the messages as the case gives, so any lines after that are left open.
    EXPECT_EQ(run.err.substr(0, test.err.size()), test.err) << test.what;
    // The CSV holds every one of them.
    std::vector<std::string> csv = {"register", "-", "--format", "csv"};
    csv.insert(csv.end(), test.options.begin(), test.options.end());
    // These limits belong to the workbook and not to the calculation, so the same input as CSV
    // must succeed.
    EXPECT_EQ(RunProgram(csv, test.input).status, 0) << test.what;
  }

  // Sums past the range on the way are no error: only the Total's figure counts.
  const std::string most = "99,999,999,999,999.99";
  const ProgramRun back =
      RunProgram({"register", "-", "--format", "csv", "--year", "2003"},
                 kHeadings + Lines("Plus,01/01/2003,\"" + most + "\",1\n", 1000) +
                     Lines("Minus,01/01/2003,\"-" + most + "\",1\n", 1000));
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_TRUE(back.out.ends_with("Total,,.00,,.00,.00,.00\n")) << LastLine(back.out);
}

// A register of a million assets, each with a row in 2004: a workbook that takes a while.
const fs::path& MillionAssetRegister() {
  static const ScratchFolder folder;
  static const fs::path path = [] {
    std::string text = kHeadings;
    // About the size of the finished text, at up to 31 characters a line, which spares most of the
    // copying as it grows.
    text.reserve(30'000'000);
    for (int i = 0; i < 1'000'000; ++i)
      text += "Asset " + std::to_string(i) + ",15/03/2003,1000,5\n";
    WriteWholeFile(folder.Path() / "million.csv", text);
    return folder.Path() / "million.csv";
  }();
  return path;
}

// Whether the process has a file in `folder` open: named, or nameless ("FOLDER/#123 (deleted)").
bool HasFileOpenIn(pid_t pid, const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    const fs::path target = fs::read_symlink(entry.path(), error);
    // The slash keeps a folder from matching another whose name merely begins the same, as /tmp/a
    // and /tmp/ab.
    if (!error && target.string().starts_with(folder.string() + "/")) return true;
  }
  return false;
}

// Waits until the run has made the file its workbook goes into, then a little longer, while the
// rows go in.
void AfterTheWorkbookHasBegun(pid_t pid, const fs::path& folder) {
  for (int tries = 0; tries < 1000 && !HasFileOpenIn(pid, folder); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// Each signal is sent while the workbook is being written. Afterwards the folder must hold the
// older workbook alone, unchanged. SIGKILL is the hardest case, as no handler can run for it, so
// tidying up on a signal is not enough.
TEST(Signals, ARunEndedBySignalLeavesNoTemporaryFile) {
  const struct {
    const char* what;
    int signal;
  } cases[] = {{"SIGINT", SIGINT},   {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP},
               {"SIGKILL", SIGKILL}, {"SIGUSR1", SIGUSR1}, {"SIGALRM", SIGALRM}};
  for (const auto& test : cases) {
    const ScratchFolder scratch;
    WriteWholeFile(scratch.Path() / "book.xlsx", kOlderWorkbook);
    ProgramSetup setup;
    // Runs while the program does, with its process number. It refers to `test` and `scratch`,
    // which both last until the run has returned.
    setup.whileRunning = [&](pid_t pid) {
      AfterTheWorkbookHasBegun(pid, scratch.Path());
      kill(pid, test.signal);
    };
    const ProgramRun run =
        RunProgramWith({"register", MillionAssetRegister().string(), "--year", "2004", "--format",
                        "xlsx", "--output", (scratch.Path() / "book.xlsx").string()},
                       setup);
    // The shell's way of telling a death by signal: SIGINT is 2 and gives 130.
    EXPECT_EQ(run.status, 128 + test.signal) << test.what << run.err;
    EXPECT_EQ(Entries(scratch.Path()), std::vector<std::string>{"book.xlsx"}) << test.what;
    EXPECT_EQ(ReadWholeFile(scratch.Path() / "book.xlsx"), kOlderWorkbook) << test.what;
  }

  // Past the file size limit the write fails, is told and cleaned up.
  const ScratchFolder scratch;
  // The limit is far below the size of this workbook. Passing it raises SIGXFSZ, which by default
  // ends a process, so status 1 and a message show that the program outlived the signal and dealt
  // with the failed write.
  const ProgramRun limited = RunIn(scratch.Path(),
                                   {"register", MillionAssetRegister().string(), "--year", "2004",
                                    "--format", "xlsx", "--output", "book.xlsx"},
                                   Shell("ulimit -f 64"));
  EXPECT_EQ(limited.status, 1);
  EXPECT_EQ(limited.err,
            kPrefix + "cannot write book.xlsx: the file size limit (ulimit -f) was reached\n");
  EXPECT_TRUE(Entries(scratch.Path()).empty());
}

TEST(Messages, NothingInANameOrFileNameMovesTheTerminal) {
  // The name holds an escape sequence for a colour, a carriage return, and the bytes C2 9B, which
  // are UTF-8 for a control character that some terminals take like the escape and its bracket.
  const ProgramRun table =
      RunProgram({"register", "-"}, kHeadings + "\"Es\x1b[31mc\rX\xc2\x9b\",15/03/2003,100,1\n");
  EXPECT_EQ(table.status, 0);
  EXPECT_EQ(table.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(table.out.find('\r'), std::string::npos);
  // The bytes are shown as visible escapes and not dropped, so the name can still be recognised.
  EXPECT_NE(table.out.find("Es\\x1b[31mc\\rX\\xc2\\x9b"), std::string::npos) << table.out;

  // The same for a file name in a message, here with the sequence that sets a terminal's title,
  // ended by a bell.
  const ProgramRun fileName = RunProgram({"register", "/nonexistent/a\x1b]0;b\x07.csv"});
  EXPECT_EQ(fileName.err,
            kPrefix + "cannot read /nonexistent/a\\x1b]0;b\\x07.csv: No such file or directory\n");

  // A bad value and a failed write: both are told.
  const ProgramRun both = RunProgram({"--date", "15/03/2003", "--value", "5OOO"}, "",
                                     {StandardOutput::Kind::Path, "/dev/full"});
  EXPECT_EQ(both.status, 1);
  // The bad value is told first and the failed write second; neither may hide the other.
  EXPECT_EQ(both.err, kPrefix + "conversion error: Value: \"5OOO\" is not a number\n" + kPrefix +
                          "cannot write to standard output: No space left on device\n");
}

TEST(Messages, AClosedPipeEndsTheRunBySigpipe) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);  // as `| head -1` does once it has its line
  const ProgramRun run =
      RunProgram({"register", "-"}, kGoodRegister,
                 {StandardOutput::Kind::Path, "/proc/self/fd/" + std::to_string(ends[1])});
  close(ends[1]);
  // Standard output without a reader ends the run as it does for other command-line tools, quietly
  // and with 128 + 13 = 141. Standard error without a reader, tested above, must not.
  EXPECT_EQ(run.status, 128 + SIGPIPE);
  EXPECT_EQ(run.err, "");
}

}  // namespace
