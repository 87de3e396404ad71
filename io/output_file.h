// SPDX-License-Identifier: GPL-3.0-or-later
// Where output goes, a block at a time; a file descriptor takes each block in one write call, as
// long as the kernel takes it whole.
#pragma once

#include <string>
#include <string_view>

namespace depreciation {

class Output {
 public:
  virtual ~Output() = default;
  // Writes all of `block`; OutputError naming the output and the cause when that fails.
  virtual void Write(std::string_view block) const = 0;
};

// Whether a write to a pipe with no reader left raises SIGPIPE, as it does by default, or only
// fails (EPIPE).
enum class ClosedPipe { RaisesSigpipe, OnlyFails };

class OutputFile final : public Output {
 public:
  // `name` names the file in messages ("standard output").
  OutputFile(int descriptor, std::string name, ClosedPipe closedPipe = ClosedPipe::RaisesSigpipe)
      : descriptor_(descriptor), name_(std::move(name)), closedPipe_(closedPipe) {}

  void Write(std::string_view block) const override;

 private:
  void WriteAll(std::string_view block) const;

  int descriptor_;
  std::string name_;
  ClosedPipe closedPipe_;
};

// Messages for standard error: a write that fails is given up, so that a full or closed error
// stream never stops the run or its output; Failed() tells whether one did.
class MessageOutput final : public Output {
 public:
  explicit MessageOutput(const Output& errors) : errors_(errors) {}
  void Write(std::string_view block) const override;
  bool Failed() const { return failed_; }

 private:
  const Output& errors_;
  mutable bool failed_ = false;
};

// Keeps what is written in memory (tests, fuzzing).
class MemoryOutput final : public Output {
 public:
  void Write(std::string_view block) const override { text_.append(block); }
  const std::string& Text() const { return text_; }

 private:
  mutable std::string text_;
};

}  // namespace depreciation
