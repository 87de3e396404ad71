// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of typed cells as CSV lines for a spreadsheet: RFC 4180 quoting, LF line ends.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "rows/row_batch.h"
#include "schedule/schedule_columns.h"

namespace depreciation {

// One CSV field: quoted, with doubled quotes, when it holds a comma, a quote or a line end.
void AppendCsvField(std::string& out, std::string_view cell);

// A CSV line of the cells' texts, or of the columns' headings, ending in LF.
void AppendCsvLine(std::string& out, RowView cells);
void AppendCsvHeadings(std::string& out, std::span<const Column> columns);

}  // namespace depreciation
