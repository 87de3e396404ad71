// SPDX-License-Identifier: GPL-3.0-or-later
// Failures apart from a failed calculation: a command line or input the program cannot work from,
// input that could not be read, and output that could not be written. The command line maps each
// kind to its exit status in one place.
#pragma once

#include <stdexcept>
#include <string>

namespace depreciation {

// A command line or an input file the program cannot work from; nothing has been written yet.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// Input that could not be read.
class InputError : public std::runtime_error {
 public:
  explicit InputError(const std::string& message) : std::runtime_error(message) {}
};

// Output that could not be written.
class OutputError : public std::runtime_error {
 public:
  explicit OutputError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace depreciation
