// SPDX-License-Identifier: GPL-3.0-or-later
// A worked-out schedule's rows as typed cells: the texts its cells show, and for every complete
// row the figures the calculation handed over beside them.
#pragma once

#include <span>

#include "memory_list.h"
#include "row_batch.h"

namespace depreciation {

// The six cells of the row at a 1-based position into `cells`. A row that a failed run left
// unfinished keeps its texts alone.
void FillScheduleRow(const MemoryList& list, int position, std::span<Cell> cells);

}  // namespace depreciation
