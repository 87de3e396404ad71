// SPDX-License-Identifier: GPL-3.0-or-later
// One asset's schedule rows written through the writer of an output format.
#pragma once

#include "rows/row_writer.h"
#include "schedule/memory_list.h"

namespace depreciation {

// Every row of `list`, with the schedule's columns (and the Working column last, when
// `withWorking`), in batches, then the writer finished. The writer is made for rows that come as
// one whole (RowFlow::Whole).
void WriteSchedule(const MemoryList& list, RowWriter& writer, bool withWorking = false);

}  // namespace depreciation
