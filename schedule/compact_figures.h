// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of a schedule's completed rows held in little room, for a list that keeps them for
// the working of its cells: the schedule's terms (value, residual, annual charge, life, disposal)
// once, and for each row its Depreciation and a few small counts, 16 bytes a row; the Accumulate
// is the sum of the Depreciations so far, the B/F and C/F the value less the Accumulates, as the
// calculation works them out. Every row reads back exactly as it was appended; a row that does
// not fit the compact form (one no real run makes) is kept whole beside the others.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "row_figures.h"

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
  // The row at a 0-based index, as appended.
  WorkedRow At(int row) const;

 private:
  struct Row {
    Amount depreciation;
    std::int16_t year = 0;
    std::int16_t days = 0;
    std::int16_t numerator = 0;
    std::uint8_t denominator = 0;  // code: 0, 12, 365 or 366
    std::uint8_t flags = 0;        // the form, capped, disposed, kept whole
  };

  bool FitsTerms(const RowFigures& figures, const RowWorking& working) const;

  RowWorking terms_;  // the schedule's terms, from its first row
  Amount bookValue_;  // the value the B/F and C/F are worked out from
  Amount accumulate_;  // the last row's Accumulate
  std::vector<Row> rows_;
  std::vector<std::pair<int, Amount>> cappedCharges_;  // the charge before the cap, by row
  std::vector<std::pair<int, WorkedRow>> wholeRows_;
};

}  // namespace depreciation
