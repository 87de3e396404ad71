// SPDX-License-Identifier: GPL-3.0-or-later
// The writer of each output format, chosen by the format the run asks for.
#pragma once

#include <memory>
#include <span>

#include "io/output_file.h"
#include "io/replaced_file.h"
#include "rows/output_format.h"
#include "rows/row_writer.h"
#include "schedule/schedule_columns.h"
#include "workbook/workbook_file.h"

namespace depreciation {

// How rows come to a writer: as a stream of batches (a register), or as one whole (a schedule),
// whose table lines up all its rows.
enum class RowFlow { Streamed, Whole };

// The writer of `format` for rows of `columns`. Table and CSV go to `out`; a workbook into
// `workbookFile`'s temporary file, `pageHeader` at the top of each printed page, on sheets of
// `rowsPerSheet` rows (as WorkbookFile takes it).
std::unique_ptr<RowWriter> MakeRowWriter(OutputFormat format, std::span<const Column> columns,
                                         const Output& out, const ReplacedFile* workbookFile,
                                         RowFlow flow, std::string_view pageHeader = {},
                                         std::size_t rowsPerSheet = kSheetRows);

}  // namespace depreciation
