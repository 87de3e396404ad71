// SPDX-License-Identifier: GPL-3.0-or-later
// The rules every complete schedule holds, checked on its cells as shown: for the tests and the
// fuzz targets.
#pragma once

#include <optional>
#include <string>

#include "amount.h"
#include "calendar_date.h"
#include "memory_list.h"

namespace depreciation {

// What a complete schedule must add up to.
struct ScheduleExpectation {
  Amount value;
  Amount residual;  // .00 by default
  // When given, the Day column adds up to the days from the purchase date up to, not including,
  // `end`: the anniversary, or the disposal date for a disposed asset.
  std::optional<Date> purchaseDate;
  Date end{};
  // The schedule ends at a disposal, with the book value then as its last C/F, not the residual.
  bool disposed = false;
};

// The first rule that the rows of `list` break, as a sentence naming the row; empty when the
// schedule adds up: years run on by one; the first B/F is the value and every later one the
// previous C/F; each Accumulate is the previous one plus the Depreciation; each C/F is the B/F
// less the Depreciation and never crosses the residual (it lies between the residual and the
// value); the figures handed to the list are those its cells show; unless disposed, the last C/F
// is the residual and the last Accumulate the value less the residual; and the Day column adds
// up as `expected` says.
std::string BrokenRule(const MemoryList& list, const ScheduleExpectation& expected);

// The same for a schedule down to .00 (no residual value, no disposal).
std::string BrokenRule(const MemoryList& list, Amount value);

}  // namespace depreciation
