// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/replaced_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "io/io_errors.h"

namespace depreciation {
namespace {

constexpr int kMostLinks = 40;  // as the kernel follows at most
constexpr int kMostNameTries = 100;
constexpr std::size_t kLongestFileName = NAME_MAX;

// The named temporary file's path for a signal handler, which may use no allocation and no locks.
std::array<char, PATH_MAX> temporaryForSignals{};
std::atomic<bool> temporaryArmed{false};

void Arm(const std::string& path) {
  if (path.size() >= temporaryForSignals.size()) return;
  std::copy(path.begin(), path.end(), temporaryForSignals.begin());
  temporaryForSignals[path.size()] = '\0';
  temporaryArmed.store(true);
}

void Disarm() { temporaryArmed.store(false); }

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Cause(int error) { return std::strerror(error); }

// The descriptor a path names as the kernel's own names for them do: /dev/stdin, /dev/stdout,
// /dev/stderr, /dev/fd/N and /proc/self/fd/N.
std::optional<int> DescriptorNamed(std::string_view path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
    if (!path.starts_with(folder)) continue;
    const std::string_view number = path.substr(folder.size());
    int descriptor = -1;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), descriptor);
    if (error == std::errc() && end == number.data() + number.size() && !number.empty()) {
      return descriptor;
    }
  }
  return std::nullopt;
}

struct Destination {
  std::string path;               // the file a path leads to, through its symlinks
  std::optional<int> descriptor;  // or the descriptor it stands for
};

// The file a path leads to: through its symlinks, each relative to the folder it is in.
Destination FollowLinks(const std::string& path, const std::string& name) {
  std::string current = path;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    if (const std::optional<int> descriptor = DescriptorNamed(current))
      return {current, descriptor};
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return {current, {}};
    std::array<char, PATH_MAX> target{};
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size() - 1);
    if (length < 0) throw OutputError("cannot write " + name + ": " + Cause(errno));
    const std::string next(target.data(), static_cast<std::size_t>(length));
    current = next.starts_with('/') ? next : FolderOf(current) + "/" + next;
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

std::string ScratchFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// A name made from `pattern` with the XXXXXX at its end replaced.
std::string FreshName(std::string pattern) {
  static std::atomic<unsigned> count{0};
  constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned long seed = static_cast<unsigned long>(::getpid()) * 2654435761UL +
                       static_cast<unsigned long>(count.fetch_add(1)) * 40503UL +
                       static_cast<unsigned long>(::time(nullptr));
  const std::size_t end = pattern.size();
  for (std::size_t i = end - 6; i < end; ++i) {
    seed = seed * 6364136223846793005UL + 1442695040888963407UL;
    pattern[i] = kLetters[(seed >> 33) % kLetters.size()];
  }
  return pattern;
}

}  // namespace

void RemoveTemporaryFileNow() noexcept {
  if (temporaryArmed.exchange(false)) ::unlink(temporaryForSignals.data());
}

ReplacedFile::ReplacedFile(const std::string& path, std::string name, int inputDescriptor,
                           ReplacementNames names)
    : name_(std::move(name)), names_(std::move(names)) {
  struct stat input {};
  if (inputDescriptor >= 0 && ::fstat(inputDescriptor, &input) == 0) {
    haveInput_ = true;
    inputDevice_ = input.st_dev;
    inputInode_ = input.st_ino;
  }
  const Destination destination = FollowLinks(path, name_);
  target_ = destination.path;
  if (destination.descriptor) {
    // A descriptor is what it points to: a pipe is written as standard output is.
    const int descriptor = *destination.descriptor;
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0) throw UsageError("--output: " + name_ + " is not open");
    if ((flags & O_ACCMODE) == O_RDONLY) {
      throw UsageError("--output: " + name_ + " is open only for reading");
    }
    struct stat status {};
    if (haveInput_ && ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_dev == inputDevice_ && status.st_ino == inputInode_) {
      throw UsageError("--output: " + name_ + " is the register being read; the " + names_.what +
                       " needs a file of its own");
    }
    stream_ = true;
    descriptor_ = descriptor;
    folder_ = ScratchFolder();
    return;
  }
  struct stat existing {};
  if (::stat(target_.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) {
      throw UsageError("--output: " + name_ + " is " + KindOfFile(existing.st_mode) + ", not a " +
                       names_.what + " to replace");
    }
    if (haveInput_ && existing.st_dev == inputDevice_ && existing.st_ino == inputInode_) {
      throw UsageError("--output: " + name_ + " is the register being read; the " + names_.what +
                       " needs a file of its own");
    }
    // As the shell and cp refuse to overwrite it, whoever runs them.
    if ((existing.st_mode & S_IWUSR) == 0) {
      throw UsageError("--output: " + name_ +
                       " is write-protected (its owner may not write it); it is not replaced");
    }
  }
  folder_ = FolderOf(target_);
  // Nameless until it is complete, so that no signal, KILL included, leaves it behind; linked
  // into place through /proc, which most systems have.
  if (names_.namelessWhereItCan && ::access("/proc/self/fd", X_OK) == 0) {
    descriptor_ = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor_ >= 0) return;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      throw OutputError("cannot write " + name_ + ": " + Cause(errno));
    }
  }
  // A file system without nameless files: a short name, removed on failure and on the signals
  // the program catches.
  std::string temporary = folder_ + "/" + names_.temporary;
  descriptor_ = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor_ < 0) throw OutputError("cannot write " + name_ + ": " + Cause(errno));
  temporaryPath_ = std::move(temporary);
  Arm(temporaryPath_);
}

ReplacedFile::~ReplacedFile() { Discard(); }

void ReplacedFile::Discard() noexcept {
  if (done_ || stream_) return;
  done_ = true;
  if (!temporaryPath_.empty()) {
    Disarm();
    ::unlink(temporaryPath_.c_str());
  }
  if (descriptor_ >= 0) ::close(descriptor_);
}

int ReplacedFile::LinkInto(const std::string& destination) const {
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, destination.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    return 0;
  }
  const int error = errno;
  if (error == EEXIST) return error;
  if (::linkat(descriptor_, "", AT_FDCWD, destination.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return error;
}

int ReplacedFile::NameUnderTemporary(const std::string& folder, mode_t mode,
                                     std::string& temporary) {
  int error = EEXIST;
  for (int attempt = 0; error == EEXIST && attempt < kMostNameTries; ++attempt) {
    temporary = FreshName(folder + "/" + names_.temporary);
    error = LinkInto(temporary);
  }
  if (error == 0) Arm(temporary);  // complete, but not where it belongs yet
  if (error == 0 || error == EEXIST) return error;
  // Where the system does not link a nameless file, a copy of it under the temporary name.
  temporary = folder + "/" + names_.temporary;
  const int copy = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (copy < 0) return errno;
  Arm(temporary);
  std::vector<char> buffer(std::size_t{1} << 20);
  off_t offset = 0;
  for (;;) {
    const ssize_t got = ::pread(descriptor_, buffer.data(), buffer.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      error = got < 0 ? errno : 0;
      break;
    }
    for (ssize_t done = 0; done < got && error == 0;) {
      const ssize_t wrote =
          ::write(copy, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (wrote < 0 && errno != EINTR) error = errno;
      if (wrote > 0) done += wrote;
    }
    if (error != 0) break;
    offset += got;
  }
  if (error == 0 && ::fchmod(copy, mode) != 0) error = errno;
  if (::close(copy) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    Disarm();
  }
  return error;
}

int ReplacedFile::PutInPlace(const std::string& destination, bool replace) {
  struct stat existing {};
  mode_t mode = NewFileMode();
  if (::stat(target_.c_str(), &existing) == 0) {
    // The group first: a change of owner or group clears the set-user and set-group bits.
    if (::fchown(descriptor_, static_cast<uid_t>(-1), existing.st_gid) != 0) {
      // Not a member of that group: the file gets the owner's group, as any new file does.
    }
    mode = existing.st_mode & 07777;
  }
  if (::fchmod(descriptor_, mode) != 0) return errno;
  // Closing a copy of the descriptor tells what a file system keeps back until a close.
  const int copy = ::dup(descriptor_);
  if (copy < 0 || ::close(copy) != 0) return errno;
  if (!temporaryPath_.empty()) {
    if (::rename(temporaryPath_.c_str(), destination.c_str()) != 0) return errno;
  } else {
    int error = replace ? EEXIST : LinkInto(destination);
    if (error != 0) {
      // Under a fresh short name, complete by now, then renamed over the destination.
      std::string temporary;
      error = NameUnderTemporary(FolderOf(destination), mode, temporary);
      if (error != 0) return error;
      if (::rename(temporary.c_str(), destination.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        Disarm();
        return error;
      }
    }
  }
  Disarm();
  done_ = true;
  ::close(descriptor_);
  descriptor_ = -1;
  return 0;
}

void ReplacedFile::Commit() {
  if (stream_) return;
  if (const int error = PutInPlace(target_, false); error != 0) {
    throw OutputError("cannot write " + name_ + ": " + Cause(error));
  }
}

std::string ReplacedFile::SetAside() {
  if (stream_) return name_;
  std::string stem = BaseName(target_);
  const std::size_t dot = stem.rfind('.');
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  const std::string prefix =
      folder_ == "." && target_.find('/') == std::string::npos ? "" : folder_ + "/";
  std::string incomplete = prefix + stem + names_.incompleteSuffix;
  bool usable = stem.size() + names_.incompleteSuffix.size() <= kLongestFileName;
  struct stat existing {};
  if (usable && ::lstat(incomplete.c_str(), &existing) == 0) {
    // Only a file that this program wrote is replaced, never one of the user's.
    usable = S_ISREG(existing.st_mode) && (existing.st_mode & S_IWUSR) != 0 &&
             !(haveInput_ && existing.st_dev == inputDevice_ && existing.st_ino == inputInode_);
    if (usable) {
      const int descriptor = ::open(incomplete.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      usable =
          descriptor >= 0 && names_.mayReplaceIncomplete && names_.mayReplaceIncomplete(descriptor);
      if (descriptor >= 0) ::close(descriptor);
    }
  }
  if (usable) {
    const int error = PutInPlace(incomplete, false);
    if (error == 0) return incomplete;
    if (error != ENAMETOOLONG) {
      Discard();
      throw OutputError("cannot keep the incomplete " + names_.what + " as " + incomplete + ": " +
                        Cause(error));
    }
  }
  // A short name of its own, made first so that no other file can be taken for it.
  std::string fallback = prefix + names_.shortIncomplete;
  const int placeholder = ::mkostemps(fallback.data(), names_.shortIncompleteSuffix, O_CLOEXEC);
  if (placeholder < 0) {
    const int error = errno;
    Discard();
    throw OutputError("cannot keep the incomplete " + names_.what + " as " + fallback + ": " +
                      Cause(error));
  }
  ::close(placeholder);
  if (const int error = PutInPlace(fallback, true); error != 0) {
    ::unlink(fallback.c_str());
    Discard();
    throw OutputError("cannot keep the incomplete " + names_.what + " as " + fallback + ": " +
                      Cause(error));
  }
  return fallback;
}

}  // namespace depreciation
