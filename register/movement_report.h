// SPDX-License-Identifier: GPL-3.0-or-later
// The year-end fixed-asset movement report of a register: one row per group of assets, in the
// order in which each group first appears, then a Total row; without a group, the Total alone.
#pragma once

#include <string>

#include "io/byte_source.h"
#include "io/output_file.h"
#include "io/replaced_file.h"
#include "register/fiscal_year.h"
#include "register/register_run.h"
#include "rows/output_format.h"

namespace depreciation {

// The heading of the first column without --group-by, and the name of the last row.
inline constexpr std::string_view kReportColumnWithoutGroup = "Register";
inline constexpr std::string_view kReportTotalRow = "Total";

// Works out every asset as the register does and writes the movement over `year` in `format`
// (to `out`, or a workbook's temporary file) once all are summed; failed assets are reported to
// `errors` and count in no figure, but their groups show. What RunAssets throws; before anything
// is written, OverflowError for a sum beyond the range of amounts and OutputError for a figure
// the format cannot hold.
//
// With `detail`, a column Asset after the first, and before each group's row one row per asset of
// the group that did not fail, in the order of the file (without a group, every such asset before
// the Total). The assets' rows are then held until the end, as much memory as they take.
RegisterSummary RunMovementReport(ByteSource& input, const RegisterSettings& settings,
                                  const FiscalYear& year, OutputFormat format, const Output& out,
                                  const ReplacedFile* workbookFile, const Output& errors,
                                  bool detail = false);

}  // namespace depreciation
