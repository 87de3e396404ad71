// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace depreciation {
namespace {

bool IsClosed(int descriptor) { return ::fcntl(descriptor, F_GETFD) < 0 && errno == EBADF; }

}  // namespace

ClosedAtStart OpenClosedStandardDescriptors() {
  ClosedAtStart closed;
  closed.input = IsClosed(STDIN_FILENO);
  closed.output = IsClosed(STDOUT_FILENO);
  closed.errors = IsClosed(STDERR_FILENO);
  // open takes the lowest free number, so the closed ones are taken in order. Where /dev/null
  // cannot be opened there is nothing better to stand in.
  const int count = static_cast<int>(closed.input) + static_cast<int>(closed.output) +
                    static_cast<int>(closed.errors);
  for (int opened = 0; opened < count; ++opened) static_cast<void>(::open("/dev/null", O_RDWR));
  return closed;
}

}  // namespace depreciation
