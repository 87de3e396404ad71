// SPDX-License-Identifier: GPL-3.0-or-later
// A worked-out schedule's rows as typed cells: the texts its cells show, and for every complete
// row the figures the calculation handed over beside them.
#pragma once

#include "rows/row_batch.h"
#include "schedule/memory_list.h"

namespace depreciation {

// The six cells of the row at a 1-based position, added to the row `rows` is filling. A row
// that a failed run left unfinished gives its texts alone. Borrowed texts stay the list's, which
// must then be left as it is while `rows` is used.
enum class CellTexts { Copied, Borrowed };
void AddScheduleCells(const MemoryList& list, int position, RowBatch& rows, CellTexts texts);

// The Working cell of the same row, after its six: how its Depreciation was reached, from the
// working the run recorded (CalculationRules::recordWorkings); empty for a row left unfinished.
void AddWorkingCell(const MemoryList& list, int position, RowBatch& rows);

}  // namespace depreciation
