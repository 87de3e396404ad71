// SPDX-License-Identifier: GPL-3.0-or-later
// Where the register's bytes come from: an open file, or a text in memory (tests, fuzzing).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace depreciation {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes into `buffer`; 0 only at the end of the input.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

// Reads a file descriptor; InputError naming the file when a read fails.
class FileByteSource final : public ByteSource {
 public:
  FileByteSource(int descriptor, std::string name)
      : descriptor_(descriptor), name_(std::move(name)) {}
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  int descriptor_;
  std::string name_;
};

// Hands out a text, at most `pieceSize` bytes a read (so that tests can cut it anywhere).
class TextByteSource final : public ByteSource {
 public:
  explicit TextByteSource(std::string_view text, std::size_t pieceSize = 65536)
      : text_(text), pieceSize_(pieceSize) {}
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  std::string_view text_;
  std::size_t pieceSize_;
};

}  // namespace depreciation
