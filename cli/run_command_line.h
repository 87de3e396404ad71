// SPDX-License-Identifier: GPL-3.0-or-later
// The whole of `depreciation-schedule`: its arguments in, its output written, its exit status.
#pragma once

#include <cstddef>

#include "workbook/workbook_file.h"

namespace depreciation {

// 0 when every schedule is complete, 1 when a calculation, an asset or a write failed, 2 for a
// usage error. A register's workbook has sheets of `rowsPerSheet` rows (the tests make them
// small).
int RunCommandLine(int argc, char** argv, std::size_t rowsPerSheet = kSheetRows);

}  // namespace depreciation
