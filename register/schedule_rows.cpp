// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule_rows.h"

namespace depreciation {

void FillScheduleRow(const MemoryList& list, int position, std::span<Cell> cells) {
  const RowCells& texts = list.Cells(position);
  for (std::size_t i = 0; i < texts.size(); ++i) cells[i].text = texts[i];
  if (position > list.CompletedCount()) return;
  const RowFigures& figures = list.Figures(position);
  cells[0].number = figures.year;
  cells[kBroughtForward].number = figures.broughtForward.Cents();
  cells[kDay].number = figures.days;
  cells[kDepreciation].number = figures.depreciation.Cents();
  cells[kAccumulate].number = figures.accumulate.Cents();
  cells[kCarriedForward].number = figures.carriedForward.Cents();
}

}  // namespace depreciation
