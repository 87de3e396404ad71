// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's own failures, apart from a failed calculation: a usage error (exit status 2)
// and output that could not be written (exit status 1).
#pragma once

#include <stdexcept>
#include <string>

namespace depreciation {

// A command line or an input file the program cannot work from; nothing has been written yet.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// Output that could not be written or input that could not be read once output had begun.
class OutputError : public std::runtime_error {
 public:
  explicit OutputError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace depreciation
