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
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace {

using namespace depreciation::testing;
namespace fs = std::filesystem;

const std::string kPrefix = "depreciation-schedule: ";
const std::string kHeadings = "Asset,Purchase Date,Value,Life\n";
const std::string kGoodRegister = kHeadings + "A,15/03/2003,10000,5\nB,01/01/2004,1600,2\n";
const std::string kOneBadRegister = kHeadings + "A,15/03/2003,10000,5\nBad,15/03/2003,5OOO,5\n";
const std::string kOlderWorkbook = "the older workbook";

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool IsWorkbook(const fs::path& path) { return ReadWholeFile(path).starts_with("PK\x03\x04"); }

std::string LastLine(const std::string& text) {
  const std::size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return "";
  const std::size_t start = text.rfind('\n', end);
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

ProgramSetup WithErrors(ProgramSetup setup, const StandardOutput& errors) {
  setup.errors = errors;
  return setup;
}

ProgramSetup Shell(const std::string& first) {
  ProgramSetup setup;
  setup.shellFirst = first;
  return setup;
}

ProgramRun RunIn(const fs::path& folder, std::vector<std::string> arguments,
                 ProgramSetup setup = {}) {
  // Relative names, as a user types them: the program runs in the folder.
  setup.shellFirst =
      "cd '" + folder.string() + "'" + (setup.shellFirst.empty() ? "" : " && " + setup.shellFirst);
  return RunProgramWith(std::move(arguments), setup);
}

TEST(OutputSafety, AFileThatMustNotBeReplacedIsAUsageErrorBeforeAnythingIsWritten) {
  const struct {
    const char* what;
    std::function<std::string(const fs::path&)> prepare;  // makes the file; its --output name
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
         const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         const std::string path = (folder / "socket").string();
         std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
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
    chmod((scratch.Path() / "book.xlsx").c_str(), test.mode);
    ASSERT_EQ(chown((scratch.Path() / "book.xlsx").c_str(), static_cast<uid_t>(-1), test.group), 0)
        << test.what << ": the tests run as root, who may set any group";
    const ProgramRun run = RunIn(scratch.Path(), {"--date", "15/03/2003", "--value", "10000",
                                                  "--format", "xlsx", "--output", "book.xlsx"});
    EXPECT_EQ(run.status, 0) << test.what << run.err;
    struct stat status {};
    ASSERT_EQ(stat((scratch.Path() / "book.xlsx").c_str(), &status), 0);
    EXPECT_TRUE(IsWorkbook(scratch.Path() / "book.xlsx")) << test.what;
    EXPECT_EQ(status.st_mode & 07777, test.mode) << test.what;
    EXPECT_EQ(status.st_gid, test.group) << test.what;
    EXPECT_EQ(Entries(scratch.Path()), std::vector<std::string>{"book.xlsx"}) << test.what;
  }

  // A symlink is followed: its target is replaced, and the link stays a link.
  const ScratchFolder scratch;
  fs::create_directory(scratch.Path() / "books");
  WriteWholeFile(scratch.Path() / "books" / "real.xlsx", kOlderWorkbook);
  fs::create_symlink("books/real.xlsx", scratch.Path() / "link.xlsx");
  const ProgramRun linked =
      RunIn(scratch.Path(), {"register", "-", "--format", "xlsx", "--output", "link.xlsx"},
            Input(kGoodRegister));
  EXPECT_EQ(linked.status, 0) << linked.err;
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

TEST(FailedRuns, NoWorkbookUnderTheNameAskedForUnlessTheRunIsComplete) {
  const struct {
    const char* what;
    std::vector<std::string> arguments;  // --format xlsx --output book.xlsx follow
    std::string input;
    int status;
    std::vector<std::string> left;  // the folder's files afterwards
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
  WriteWholeFile(scratch.Path() / "book", kOlderWorkbook);
  chmod((scratch.Path() / "book").c_str(), 0600);
  const ProgramRun run =
      RunIn(scratch.Path(), {"register", "-", "--format", "xlsx", "--output", "book"},
            Input(kOneBadRegister));
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(IsWorkbook(scratch.Path() / "book.incomplete.xlsx"));
  struct stat status {};
  ASSERT_EQ(stat((scratch.Path() / "book.incomplete.xlsx").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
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
  EXPECT_EQ(incomplete.find(kPrefix), std::string::npos);

  // Standard input closed: the register cannot be read, which is said.
  ProgramSetup noInput;
  noInput.inputClosed = true;
  const ProgramRun closedInput = RunProgramWith({"register", "-"}, noInput);
  EXPECT_EQ(closedInput.status, 2);
  EXPECT_EQ(closedInput.err, kPrefix + "cannot read -: Bad file descriptor\n");

  // A full standard error never cuts standard output short.
  const std::string register_ = kOneBadRegister + Lines("C,01/01/2000,100,40\n", 2000);
  const ProgramRun all = RunProgram({"register", "-", "--format", "csv"}, register_);
  ASSERT_EQ(all.status, 1);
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
    std::string text = kGoodRegister;
    for (std::size_t at = text.find('\n'); at != std::string::npos;
         at = text.find('\n', at + test.lineEnd.size())) {
      text.replace(at, 1, test.lineEnd);
    }
    const ProgramRun run = RunProgram({"register", "-", "--format", "csv"}, text);
    EXPECT_EQ(run.status, 0) << test.what;
    EXPECT_EQ(run.out, lf.out) << test.what;
  }
  const ProgramRun mixed = RunProgram({"register", "-", "--format", "csv"},
                                      "Asset,Purchase Date,Value,Life\rA,15/03/2003,10000,5\r\n"
                                      "B,01/01/2004,1600,2\n");
  EXPECT_EQ(mixed.out, lf.out);
}

TEST(Limits, EveryRecordIsReadOrNamed) {
  const std::string good = "A,15/03/2003,10000,5\n";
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
  const std::string largest = "9,999,999,999,999.99";  // 15 digits: the most a workbook holds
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
    EXPECT_EQ(run.err.substr(0, test.err.size()), test.err) << test.what;
    // The CSV holds every one of them.
    std::vector<std::string> csv = {"register", "-", "--format", "csv"};
    csv.insert(csv.end(), test.options.begin(), test.options.end());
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
    text.reserve(30'000'000);
    for (int i = 0; i < 1'000'000; ++i)
      text += "Asset " + std::to_string(i) + ",15/03/2003,1000,5\n";
    WriteWholeFile(folder.Path() / "million.csv", text);
    return folder.Path() / "million.csv";
  }();
  return path;
}

// Waits until the run has made its temporary file, then a little longer, while the rows go in.
void AfterTheWorkbookHasBegun(const fs::path& folder) {
  for (int tries = 0; tries < 1000; ++tries) {
    const std::vector<std::string> names = Entries(folder);
    if (std::any_of(names.begin(), names.end(),
                    [](const std::string& name) { return name.starts_with(".xlsx-"); })) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

TEST(Signals, ARunEndedBySignalLeavesNoTemporaryFile) {
  const struct {
    const char* what;
    int signal;
  } cases[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
  for (const auto& test : cases) {
    const ScratchFolder scratch;
    WriteWholeFile(scratch.Path() / "book.xlsx", kOlderWorkbook);
    ProgramSetup setup;
    setup.whileRunning = [&](pid_t pid) {
      AfterTheWorkbookHasBegun(scratch.Path());
      kill(pid, test.signal);
    };
    const ProgramRun run =
        RunProgramWith({"register", MillionAssetRegister().string(), "--year", "2004", "--format",
                        "xlsx", "--output", (scratch.Path() / "book.xlsx").string()},
                       setup);
    EXPECT_EQ(run.status, 128 + test.signal) << test.what << run.err;
    EXPECT_EQ(Entries(scratch.Path()), std::vector<std::string>{"book.xlsx"}) << test.what;
    EXPECT_EQ(ReadWholeFile(scratch.Path() / "book.xlsx"), kOlderWorkbook) << test.what;
  }

  // Past the file size limit the write fails, is told and cleaned up.
  const ScratchFolder scratch;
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
  const ProgramRun table =
      RunProgram({"register", "-"}, kHeadings + "\"Es\x1b[31mc\rX\xc2\x9b\",15/03/2003,100,1\n");
  EXPECT_EQ(table.status, 0);
  EXPECT_EQ(table.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(table.out.find('\r'), std::string::npos);
  EXPECT_NE(table.out.find("Es\\x1b[31mc\\rX\\xc2\\x9b"), std::string::npos) << table.out;

  const ProgramRun fileName = RunProgram({"register", "/nonexistent/a\x1b]0;b\x07.csv"});
  EXPECT_EQ(fileName.err,
            kPrefix + "cannot read /nonexistent/a\\x1b]0;b\\x07.csv: No such file or directory\n");

  // A bad value and a failed write: both are told.
  const ProgramRun both = RunProgram({"--date", "15/03/2003", "--value", "5OOO"}, "",
                                     {StandardOutput::Kind::Path, "/dev/full"});
  EXPECT_EQ(both.status, 1);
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
  EXPECT_EQ(run.status, 128 + SIGPIPE);
  EXPECT_EQ(run.err, "");
}

}  // namespace
