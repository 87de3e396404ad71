// SPDX-License-Identifier: GPL-3.0-or-later
#include "standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace depreciation {
namespace {

bool IsClosed(int descriptor) { return ::fcntl(descriptor, F_GETFD) < 0 && errno == EBADF; }

}  // namespace

ClosedAtStart OpenClosedStandardDescriptors() {
  ClosedAtStart closed;
  closed.input = IsClosed(STDIN_FILENO);
  closed.output = IsClosed(STDOUT_FILENO);
  closed.errors = IsClosed(STDERR_FILENO);
  // open takes the lowest free number, so the closed ones are taken in order.
  for (const bool wasClosed : {closed.input, closed.output, closed.errors}) {
    if (wasClosed && ::open("/dev/null", O_RDWR) < 0) break;
  }
  return closed;
}

}  // namespace depreciation
