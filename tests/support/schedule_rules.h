// SPDX-License-Identifier: GPL-3.0-or-later
// The rules every complete schedule holds, checked on its cells as shown: for the tests and the
// fuzz targets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schedule/amount.h"
#include "schedule/calculation_rules.h"
#include "schedule/calendar_date.h"
#include "schedule/memory_list.h"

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

// A working text evaluated exactly, as a person checking it would: each `=` is followed by the
// result so far rounded half away from zero to the cent.
struct EvaluatedWorking {
  std::string fault;  // what is wrong with the text; empty when it evaluates
  Amount result;      // the last result: what the text says the figure is
  // The operands in the order written, results after `=` left out.
  std::vector<Amount> amounts;
  std::vector<std::int64_t> wholeNumbers;
  std::optional<Date> disposedOf;  // from ", disposed of dd/mm/yyyy"
  // From ", capped at B/F - residual = result": the operands of the cap.
  std::vector<Amount> capAmounts;
};
EvaluatedWorking EvaluateWorking(std::string_view text);

// What the working of each row of a complete schedule must be made of.
struct WorkingExpectation {
  ScheduleExpectation schedule;
  std::int64_t life = 0;
  FirstYearConvention firstYear = FirstYearConvention::Days;
};

// The first row of `list` (a run that recorded its workings) whose working texts (row_working.h)
// do not evaluate to its figures or
// are not made of its own cells and the inputs, as a sentence naming the row and the text; empty
// when every one does: the Depreciation's by the row's kind and the convention, the B/F's,
// Accumulate's and C/F's by the value and the Accumulates.
std::string BrokenWorking(const MemoryList& list, const WorkingExpectation& expected);

}  // namespace depreciation
