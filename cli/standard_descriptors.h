// SPDX-License-Identifier: GPL-3.0-or-later
// The standard descriptors at the start of a run: one that is closed is opened on /dev/null, so
// that no file the run opens can take its number and receive what was meant for it.
#pragma once

namespace depreciation {

struct ClosedAtStart {
  bool input = false;
  bool output = false;
  bool errors = false;
};

// Opens each of 0, 1 and 2 that is closed on /dev/null and says which were.
ClosedAtStart OpenClosedStandardDescriptors();

}  // namespace depreciation
