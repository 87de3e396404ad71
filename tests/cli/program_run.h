// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built depreciation-schedule program with given arguments and standard streams, and
// collects its exit status (as a shell reports it), standard output and standard error.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace depreciation::testing {

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

inline void WriteWholeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A folder of its own for each test process, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("depreciation-cli-test-" + std::to_string(getpid()) + "-" +
               std::to_string(count_++))) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  static inline int count_ = 0;
  std::filesystem::path path_;
};

struct StandardOutput {
  enum class Kind { File, Path, Closed } kind = Kind::File;
  std::string path;  // for Kind::Path, e.g. "/dev/full"
};

// Where a run's standard streams come from and go, and what happens while it runs.
struct ProgramSetup {
  std::string input;                     // standard input's text, unless one of the two below
  std::optional<std::string> inputPath;  // standard input read from this file
  bool inputClosed = false;
  StandardOutput output;
  StandardOutput errors;  // Kind::File collects standard error into ProgramRun::err
  // Run through /bin/sh with this command first (e.g. "ulimit -f 20"), then exec the program.
  std::string shellFirst;
  // Called with the program's process id once it has started, before it is waited for.
  std::function<void(pid_t)> whileRunning;
};

// The exit status as a shell reports it: 128 plus the signal for a run that a signal ended.
inline int ShellStatus(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

inline void AddStream(posix_spawn_file_actions_t& actions, int descriptor,
                      const StandardOutput& stream, const std::filesystem::path& file) {
  switch (stream.kind) {
    case StandardOutput::Kind::File:
      posix_spawn_file_actions_addopen(&actions, descriptor, file.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
      break;
    case StandardOutput::Kind::Path:
      posix_spawn_file_actions_addopen(&actions, descriptor, stream.path.c_str(), O_WRONLY, 0);
      break;
    case StandardOutput::Kind::Closed:
      posix_spawn_file_actions_addclose(&actions, descriptor);
      break;
  }
}

inline ProgramRun RunProgramWith(std::vector<std::string> arguments, const ProgramSetup& setup) {
  const ScratchFolder folder;
  const auto inPath = folder.Path() / "in";
  const auto outPath = folder.Path() / "out";
  const auto errPath = folder.Path() / "err";
  WriteWholeFile(inPath, setup.input);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (setup.inputClosed) {
    posix_spawn_file_actions_addclose(&actions, 0);
  } else {
    posix_spawn_file_actions_addopen(
        &actions, 0, setup.inputPath ? setup.inputPath->c_str() : inPath.c_str(), O_RDONLY, 0);
  }
  AddStream(actions, 1, setup.output, outPath);
  AddStream(actions, 2, setup.errors, errPath);
  arguments.insert(arguments.begin(), DEPRECIATION_SCHEDULE_PROGRAM);
  if (!setup.shellFirst.empty()) {
    arguments.insert(arguments.begin(),
                     {"/bin/sh", "-c", setup.shellFirst + " && exec \"$0\" \"$@\""});
  }
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // The signals a run is ended by take their default action, whatever this process was given.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  ProgramRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ) == 0) {
    if (setup.whileRunning) setup.whileRunning(pid);
    int waitStatus = 0;
    waitpid(pid, &waitStatus, 0);
    run.status = ShellStatus(waitStatus);
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (setup.output.kind == StandardOutput::Kind::File) run.out = ReadWholeFile(outPath);
  if (setup.errors.kind == StandardOutput::Kind::File) run.err = ReadWholeFile(errPath);
  return run;
}

inline ProgramRun RunProgram(std::vector<std::string> arguments, const std::string& input = "",
                             const StandardOutput& output = {}) {
  ProgramSetup setup;
  setup.input = input;
  setup.output = output;
  return RunProgramWith(std::move(arguments), setup);
}

}  // namespace depreciation::testing
