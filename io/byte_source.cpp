// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/byte_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io/io_errors.h"

namespace depreciation {

// Both sources may give fewer bytes than asked for, so callers read on until 0; an interrupted
// file read is tried again.
std::size_t FileByteSource::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(descriptor_, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw InputError("cannot read " + name_ + ": " + std::strerror(errno));
  }
}

// With 10 bytes left, pieces of 4 and requests of 8, the reads give 4, 4, 2, then 0.
std::size_t TextByteSource::Read(char* buffer, std::size_t size) {
  const std::size_t count = std::min({size, pieceSize_, text_.size()});
  std::copy_n(text_.data(), count, buffer);
  text_.remove_prefix(count);
  return count;
}

}  // namespace depreciation
