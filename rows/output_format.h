// SPDX-License-Identifier: GPL-3.0-or-later
// The forms the command line writes a schedule in.
#pragma once

namespace depreciation {

// Table: aligned columns for a terminal; Csv: RFC 4180 with LF line ends; Workbook: xlsx.
enum class OutputFormat { Table, Csv, Workbook };

}  // namespace depreciation
