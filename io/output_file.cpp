// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/io_errors.h"

namespace depreciation {

void OutputFile::Write(std::string_view block) const {
  while (!block.empty()) {
    const ssize_t written = ::write(descriptor_, block.data(), block.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw OutputError("cannot write to " + name_ + ": " + std::strerror(errno));
    }
    block.remove_prefix(static_cast<std::size_t>(written));
  }
}

void MessageOutput::Write(std::string_view block) const {
  try {
    errors_.Write(block);
  } catch (const OutputError&) {
    failed_ = true;
  }
}

}  // namespace depreciation
