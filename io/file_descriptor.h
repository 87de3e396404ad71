// SPDX-License-Identifier: GPL-3.0-or-later
// A file descriptor that is closed on every path out of its scope; the standard ones are lent,
// never closed.
#pragma once

#include <unistd.h>

#include <utility>

namespace depreciation {

class FileDescriptor {
 public:
  FileDescriptor() = default;
  // Takes `descriptor` over; one of 0, 1 or 2 is only lent.
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  ~FileDescriptor() {
    if (descriptor_ > STDERR_FILENO) ::close(descriptor_);
  }
  FileDescriptor(FileDescriptor&& other) noexcept
      : descriptor_(std::exchange(other.descriptor_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return descriptor_; }

 private:
  int descriptor_ = -1;
};

}  // namespace depreciation
