// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/schedule_rows.h"

#include "schedule/row_working.h"

namespace depreciation {
namespace {

// Turns one schedule row into typed cells, pairing each text with its year, day count or amount in
// cents. Cells go in by order alone, so each call must add its full share or later rows shift. The
// template settles once per row whether texts are copied or borrowed.
template <CellTexts texts>
void AddCells(const MemoryList& list, int position, RowBatch& rows) {
  const auto add = [&](std::string_view text, auto... number) {
    if constexpr (texts == CellTexts::Borrowed) {
      rows.AddBorrowed(text, number...);
    } else {
      rows.Add(text, number...);
    }
  };
  const RowCells& cells = list.Cells(position);
  // Figures are read for completed rows only: with 3 completed, position 4 gives texts without
  // numbers.
  if (position > list.CompletedCount()) {
    for (const std::string& text : cells) add(text);
    return;
  }
  const RowFigures& figures = list.Figures(position);
  add(cells[0], std::int64_t{figures.year});
  add(cells[kBroughtForward], figures.broughtForward.Cents());
  add(cells[kDay], figures.days);
  add(cells[kDepreciation], figures.depreciation.Cents());
  add(cells[kAccumulate], figures.accumulate.Cents());
  add(cells[kCarriedForward], figures.carriedForward.Cents());
}

}  // namespace

void AddScheduleCells(const MemoryList& list, int position, RowBatch& rows, CellTexts texts) {
  if (texts == CellTexts::Borrowed) {
    AddCells<CellTexts::Borrowed>(list, position, rows);
  } else {
    AddCells<CellTexts::Copied>(list, position, rows);
  }
}

void AddWorkingCell(const MemoryList& list, int position, RowBatch& rows) {
  // The empty cell still fills the seventh column; without it the next row's first cell would land
  // there.
  if (position > list.CompletedCount() || position > list.WorkedCount()) {
    rows.Add("");
    return;
  }
  rows.Add(DepreciationWorking(list.Figures(position), list.Working(position)));
}

}  // namespace depreciation
