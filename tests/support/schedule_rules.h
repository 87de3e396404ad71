// SPDX-License-Identifier: GPL-3.0-or-later
// The rules every complete schedule holds, checked on its cells as shown: for the tests and the
// fuzz targets.
#pragma once

#include <string>

#include "amount.h"
#include "memory_list.h"

namespace depreciation {

// The first rule that the rows of `list` break, as a sentence naming the row; empty when the
// schedule of `value` adds up: years run on by one; the first B/F is the value and every later
// one the previous C/F; each Accumulate is the previous one plus the Depreciation; each C/F is
// the B/F less the Depreciation and never of the opposite sign to the value; the last C/F is
// .00 and the last Accumulate the value; the figures handed over are those the cells show.
std::string BrokenRule(const MemoryList& list, Amount value);

}  // namespace depreciation
