// SPDX-License-Identifier: GPL-3.0-or-later
// Failures apart from a failed calculation, by their cause: what the user asked for cannot be
// done (usage), a file or cell cannot be read or is not what it claims (input), a file cannot be
// written (output), the run ran out of memory or threads or reached a limit (resource). The
// command line maps each kind to its exit status in one place.
#pragma once

#include <stdexcept>
#include <string>

namespace depreciation {

// What a failure knows of the run beyond its message, set where the code that passes it on
// knows it, and read by the one place that maps failures to exit statuses.
class RunFailure : public std::runtime_error {
 public:
  explicit RunFailure(const std::string& message) : std::runtime_error(message) {}
  // The failure came while a register was being opened: nothing had been written yet.
  void NoteBeforeAnyOutput() noexcept { beforeAnyOutput_ = true; }
  bool BeforeAnyOutput() const noexcept { return beforeAnyOutput_; }

 private:
  bool beforeAnyOutput_ = false;
};

// What the user asked for cannot be done: a command line the program cannot work from, an
// --output that must not be replaced; nothing has been written yet.
class UsageError : public RunFailure {
 public:
  explicit UsageError(const std::string& message) : RunFailure(message) {}
};

// Input that could not be read, or that is not what it claims to be.
class InputError : public RunFailure {
 public:
  explicit InputError(const std::string& message) : RunFailure(message) {}
};

// Output that could not be written.
class OutputError : public RunFailure {
 public:
  explicit OutputError(const std::string& message) : RunFailure(message) {}
};

// Memory or threads ran out, or a limit was reached; the message keeps the words of the library
// that failed, where one did.
class ResourceError : public RunFailure {
 public:
  explicit ResourceError(const std::string& message) : RunFailure(message) {}
};

}  // namespace depreciation
