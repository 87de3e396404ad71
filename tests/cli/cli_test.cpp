// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end runs of the built depreciation-schedule program: output, exit status and errors.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

ProgramRun RunProgram(std::vector<std::string> arguments) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("depreciation-cli-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const auto outPath = folder / "out";
  const auto errPath = folder / "err";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  arguments.insert(arguments.begin(), DEPRECIATION_SCHEDULE_PROGRAM);
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  ProgramRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int waitStatus = 0;
    waitpid(pid, &waitStatus, 0);
    run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = ReadFile(outPath);
  run.err = ReadFile(errPath);
  std::filesystem::remove_all(folder);
  return run;
}

TEST(DepreciationScheduleProgram, WorkedExampleAsTable) {
  const ProgramRun run = RunProgram({"--date", "15/03/2003", "--value", "10000"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "Year        B/F  Day  Depreciation  Accumulate       C/F\n"
            "2003  10,000.00  292      1,600.00    1,600.00  8,400.00\n"
            "2004   8,400.00  366      2,000.00    3,600.00  6,400.00\n"
            "2005   6,400.00  365      2,000.00    5,600.00  4,400.00\n"
            "2006   4,400.00  365      2,000.00    7,600.00  2,400.00\n"
            "2007   2,400.00  365      2,000.00    9,600.00    400.00\n"
            "2008     400.00   74        400.00   10,000.00       .00\n");
}

TEST(DepreciationScheduleProgram, WorkedExampleAsCsv) {
  const ProgramRun run =
      RunProgram({"--date=15/03/2003", "--value=10000", "--life=5", "--format", "csv"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "Year,B/F,Day,Depreciation,Accumulate,C/F\n"
            "2003,\"10,000.00\",292,\"1,600.00\",\"1,600.00\",\"8,400.00\"\n"
            "2004,\"8,400.00\",366,\"2,000.00\",\"3,600.00\",\"6,400.00\"\n"
            "2005,\"6,400.00\",365,\"2,000.00\",\"5,600.00\",\"4,400.00\"\n"
            "2006,\"4,400.00\",365,\"2,000.00\",\"7,600.00\",\"2,400.00\"\n"
            "2007,\"2,400.00\",365,\"2,000.00\",\"9,600.00\",400.00\n"
            "2008,400.00,74,400.00,\"10,000.00\",.00\n");
}

TEST(DepreciationScheduleProgram, NegativeValueInBothOptionForms) {
  for (const auto& arguments : {std::vector<std::string>{"--date", "15/03/2003", "--value", "-400",
                                                         "--life", "1", "--format", "csv"},
                                std::vector<std::string>{"--date", "15/03/2003", "--value=-400",
                                                         "--life", "1", "--format", "csv"}}) {
    const ProgramRun run = RunProgram(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Year,B/F,Day,Depreciation,Accumulate,C/F\n"
              "2003,-400.00,292,-320.00,-320.00,-80.00\n"
              "2004,-80.00,74,-80.00,-400.00,.00\n");
  }
}

TEST(DepreciationScheduleProgram, FailedRunPrintsEarlierRowsAndTheErrorKind) {
  const ProgramRun run =
      RunProgram({"--date", "15/03/9998", "--value", "10000", "--format", "csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "Year,B/F,Day,Depreciation,Accumulate,C/F\n"
            "9998,\"10,000.00\",292,\"1,600.00\",\"1,600.00\",\"8,400.00\"\n"
            "9999,\"8,400.00\",365,\"2,000.00\",\"3,600.00\",\"6,400.00\"\n");
  EXPECT_EQ(run.err,
            "conversion error: LifeTime(Year): \"5\" from Purchase Date \"15/03/9998\" runs past "
            "the year 9999\n");

  const ProgramRun zero = RunProgram({"--date", "15/03/2003", "--value", "10000", "--life", "0"});
  EXPECT_EQ(zero.status, 1);
  EXPECT_EQ(zero.err.rfind("floating-point error: ", 0), 0u) << zero.err;
}

TEST(DepreciationScheduleProgram, UsageErrorsExitWithTwo) {
  const std::vector<std::vector<std::string>> usageErrors = {
      {"--value", "10000"},
      {"--date", "15/03/2003"},
      {"--date", "15/03/2003", "--value", "1", "--format", "xml"},
      {"--date", "15/03/2003", "--value", "1", "stray"},
      {"--colour"}};
  for (const auto& arguments : usageErrors) {
    const ProgramRun run = RunProgram(arguments);
    EXPECT_EQ(run.status, 2) << arguments.back();
    EXPECT_NE(run.err, "");
  }
  const ProgramRun help = RunProgram({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Exit status"), std::string::npos);
  const ProgramRun version = RunProgram({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("depreciation-schedule "), std::string::npos);
}

}  // namespace
