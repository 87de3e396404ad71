// SPDX-License-Identifier: GPL-3.0-or-later
#include "row_writer.h"

#include <algorithm>

#include "csv_writer.h"
#include "table_writer.h"
#include "utf8_text.h"
#include "workbook_writer.h"

namespace depreciation {

// Gathers copied rows with the widest text of each column, and picks the writer for an output
// format. Measuring here leaves the writing side one maximum a column to take, not every text to
// measure again. Rows with another column count replace those held; rows with the same count are
// added to them.
void EncodedRows::AddRowsAndWidths(const RowBatch& from) {
  if (rows.Columns() != from.Columns()) rows = RowBatch(from.Columns());
  widths.resize(from.Columns(), 0);
  for (std::size_t row = 0; row < from.Rows(); ++row) {
    const RowView cells = from.Row(row);
    for (std::size_t column = 0; column < widths.size(); ++column) {
      widths[column] = std::max(widths[column], DisplayWidth(cells.Text(column)));
    }
  }
  rows.Append(from);
}

// The CSV and table writers keep a view of the columns and a reference to the output, so both must
// outlive the writer. workbookFile is followed only for a workbook, where it must not be null.
std::unique_ptr<RowWriter> MakeRowWriter(OutputFormat format, std::span<const Column> columns,
                                         const Output& out, const ReplacedFile* workbookFile,
                                         RowFlow flow) {
  switch (format) {
    case OutputFormat::Csv:
      return std::make_unique<CsvWriter>(columns, out);
    case OutputFormat::Workbook:
      return std::make_unique<WorkbookWriter>(columns, *workbookFile);
    case OutputFormat::Table:
      break;
  }
  return std::make_unique<TableWriter>(columns, out,
                                       flow == RowFlow::Streamed ? TableWriter::Alignment::Streaming
                                                                 : TableWriter::Alignment::AllRows);
}

}  // namespace depreciation
