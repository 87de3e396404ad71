// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/replaced_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <csignal>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "io/io_errors.h"

namespace depreciation {
namespace {

constexpr int kMostLinks = 40;  // as the kernel follows at most
constexpr std::string_view kTemporaryName = ".xlsx-XXXXXX";
constexpr std::string_view kIncompleteSuffix = ".incomplete.xlsx";

// The temporary file's path for the signal handler, which may use no allocation and no locks.
std::array<char, PATH_MAX> temporaryForSignals{};
std::atomic<bool> temporaryArmed{false};

extern "C" void RemoveTemporaryAndEnd(int signal) {
  if (temporaryArmed.load()) ::unlink(temporaryForSignals.data());
  // The handler was reset to the default on entry (SA_RESETHAND): the signal, blocked until the
  // handler returns, then ends the run as it would have.
  ::raise(signal);
}

void InstallSignalCleanup() {
  static const bool installed = [] {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction previous {};
      sigaction(signal, nullptr, &previous);
      if (previous.sa_handler == SIG_IGN) continue;  // as nohup and background jobs ask
      struct sigaction action {};
      action.sa_handler = RemoveTemporaryAndEnd;
      action.sa_flags = SA_RESETHAND;
      sigemptyset(&action.sa_mask);
      sigaction(signal, &action, nullptr);
    }
    return true;
  }();
  static_cast<void>(installed);
}

void Arm(const std::string& path) {
  if (path.size() >= temporaryForSignals.size()) return;
  std::copy(path.begin(), path.end(), temporaryForSignals.begin());
  temporaryForSignals[path.size()] = '\0';
  temporaryArmed.store(true);
}

void Disarm() { temporaryArmed.store(false); }

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Cause() { return std::strerror(errno); }

// The file a path leads to: through its symlinks, each relative to the folder it is in.
std::string FollowLinks(const std::string& path, const std::string& name) {
  std::string current = path;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
    std::array<char, PATH_MAX> target{};
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size() - 1);
    if (length < 0) throw OutputError("cannot write " + name + ": " + Cause());
    const std::string next(target.data(), static_cast<std::size_t>(length));
    current = next.starts_with('/') ? next : Folder(current) + "/" + next;
  }
  throw UsageError("--output: " + name + ": too many levels of symbolic links");
}

const char* KindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666) & ~mask;
}

}  // namespace

ReplacedFile::ReplacedFile(const std::string& path, std::string name, int inputDescriptor)
    : name_(std::move(name)), target_(FollowLinks(path, name_)) {
  struct stat input {};
  if (inputDescriptor >= 0 && ::fstat(inputDescriptor, &input) == 0) {
    haveInput_ = true;
    inputDevice_ = input.st_dev;
    inputInode_ = input.st_ino;
  }
  struct stat existing {};
  if (::stat(target_.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) {
      throw UsageError("--output: " + name_ + " is " + KindOfFile(existing.st_mode) +
                       ", not a workbook to replace");
    }
    if (haveInput_ && existing.st_dev == inputDevice_ && existing.st_ino == inputInode_) {
      throw UsageError("--output: " + name_ +
                       " is the register being read; the workbook needs a file of its own");
    }
  }
  // A short name, so that it fits wherever the file's own name fits.
  std::string temporary = Folder(target_) + "/" + std::string(kTemporaryName);
  InstallSignalCleanup();
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) throw OutputError("cannot write " + name_ + ": " + Cause());
  ::close(descriptor);  // the workbook library opens it by its name
  temporaryPath_ = std::move(temporary);
  Arm(temporaryPath_);
}

ReplacedFile::~ReplacedFile() {
  if (done_) return;
  ::unlink(temporaryPath_.c_str());
  Disarm();
}

void ReplacedFile::MoveTo(const std::string& destination) {
  struct stat existing {};
  mode_t mode = NewFileMode();
  if (::stat(target_.c_str(), &existing) == 0) {
    // The group first: a change of owner or group clears the set-user and set-group bits.
    if (::chown(temporaryPath_.c_str(), static_cast<uid_t>(-1), existing.st_gid) != 0) {
      // Not a member of that group: the file gets the owner's group, as any new file does.
    }
    mode = existing.st_mode & 07777;
  }
  if (::chmod(temporaryPath_.c_str(), mode) != 0 ||
      ::rename(temporaryPath_.c_str(), destination.c_str()) != 0) {
    const std::string cause = Cause();
    throw OutputError("cannot write " + name_ + ": " + cause);
  }
  done_ = true;
  Disarm();
}

void ReplacedFile::Commit() { MoveTo(target_); }

std::string ReplacedFile::SetAside() {
  const std::string folder = Folder(target_);
  std::string stem =
      target_.substr(target_.rfind('/') == std::string::npos ? 0 : target_.rfind('/') + 1);
  const std::size_t dot = stem.rfind('.');
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  std::string incomplete =
      (folder == "." && target_.find('/') == std::string::npos ? "" : folder + "/") + stem +
      std::string(kIncompleteSuffix);
  struct stat existing {};
  if (::lstat(incomplete.c_str(), &existing) == 0 &&
      (!S_ISREG(existing.st_mode) ||
       (haveInput_ && existing.st_dev == inputDevice_ && existing.st_ino == inputInode_))) {
    throw OutputError(
        "cannot keep the incomplete workbook as " + incomplete + ": it is " +
        (S_ISREG(existing.st_mode) ? "the register being read" : KindOfFile(existing.st_mode)));
  }
  MoveTo(incomplete);
  return incomplete;
}

}  // namespace depreciation
