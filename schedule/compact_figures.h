// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of a schedule's completed rows held in little room, for a list that keeps them for
// the working of its cells. The schedule's terms (value, residual, annual charge, life, disposal
// date) are held once; each row takes two bytes (its Day, the form of its charge, whether it was
// capped or disposed of, its divisor), and only what differs from the rule is kept beside them:
// a Depreciation other than the annual charge, a numerator other than the Day, a charge before a
// cap. The year follows from the first, the Accumulate is the sum of the Depreciations, the B/F
// and C/F the value less the Accumulates, as the calculation works them out. Every row reads back
// exactly as it was appended; a row that does not fit (one no real run makes) is kept whole.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "schedule/row_figures.h"

namespace depreciation {

// A row's figures and how its Depreciation was worked out.
struct WorkedRow {
  RowFigures figures;
  RowWorking working;
};

class CompactFigures {
 public:
  // Empties the store and keeps its room.
  void Clear();
  void Reserve(int rows);
  void Append(const RowFigures& figures, const RowWorking& working);

  int Count() const { return static_cast<int>(rows_.size()); }
  // The row at a 0-based index, as appended; the Accumulate is summed, so a row costs time in
  // proportion to its index (microseconds for the longest schedule).
  WorkedRow At(int row) const;

 private:
  template <typename Value>
  using ByRow = std::vector<std::pair<int, Value>>;

  bool Fits(const RowFigures& figures, const RowWorking& working) const;

  RowWorking terms_;   // the schedule's terms, from its first row
  Amount value_;       // the value the B/F and C/F are worked out from
  Amount accumulate_;  // the last row's Accumulate
  std::int16_t firstYear_ = 0;
  std::vector<std::uint16_t> rows_;
  ByRow<Amount> depreciations_;     // those other than the annual charge
  ByRow<std::int64_t> numerators_;  // those other than the Day (ByDays) or 0
  ByRow<Amount> charges_;           // the charge before the cap, of capped rows
  ByRow<WorkedRow> wholeRows_;
};

}  // namespace depreciation
