// SPDX-License-Identifier: GPL-3.0-or-later
#include "row_writer.h"

#include "csv_writer.h"
#include "table_writer.h"
#include "workbook_writer.h"

namespace depreciation {

std::unique_ptr<RowWriter> MakeRowWriter(OutputFormat format, std::span<const Column> columns,
                                         const Output& out, const std::string& path, RowFlow flow) {
  switch (format) {
    case OutputFormat::Csv:
      return std::make_unique<CsvWriter>(columns, out);
    case OutputFormat::Workbook:
      return std::make_unique<WorkbookWriter>(columns, path);
    case OutputFormat::Table:
      break;
  }
  return std::make_unique<TableWriter>(columns, out,
                                       flow == RowFlow::Streamed ? TableWriter::Alignment::Streaming
                                                                 : TableWriter::Alignment::AllRows);
}

}  // namespace depreciation
