// SPDX-License-Identifier: GPL-3.0-or-later
// One asset's schedule rows as text for a terminal (an aligned table) or a spreadsheet (CSV).
#pragma once

#include <string>

#include "memory_list.h"

namespace depreciation {

// The six headings and the cells, Year left-aligned and the rest right-aligned, one row a line.
std::string ScheduleTable(const MemoryList& list);

// RFC 4180 with LF line ends: the heading line, then one line per row; a cell holding a comma,
// a quote or a line end is quoted.
std::string ScheduleCsv(const MemoryList& list);

}  // namespace depreciation
