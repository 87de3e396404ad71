// SPDX-License-Identifier: GPL-3.0-or-later
#include "writers/row_writers.h"

#include "csv/csv_writer.h"
#include "table/table_writer.h"
#include "workbook/workbook_writer.h"

namespace depreciation {

// Chooses the writer for an output format and gives the caller ownership of it. A workbook goes
// into `workbookFile`, which must not be null then and has to outlive the writer, as only a
// reference is kept. The other formats write to `out` and take no notice of the page header or the
// rows per sheet.
std::unique_ptr<RowWriter> MakeRowWriter(OutputFormat format, std::span<const Column> columns,
                                         const Output& out, const ReplacedFile* workbookFile,
                                         RowFlow flow, std::string_view pageHeader,
                                         std::size_t rowsPerSheet) {
  switch (format) {
    case OutputFormat::Csv:
      return std::make_unique<CsvWriter>(columns, out);
    case OutputFormat::Workbook:
      return std::make_unique<WorkbookWriter>(columns, *workbookFile, rowsPerSheet,
                                              std::string(pageHeader));
    case OutputFormat::Table:
      break;
  }
  // Reached by breaking out of the switch, so the function returns a writer for every value. Only
  // tables depend on the flow.
  return std::make_unique<TableWriter>(columns, out,
                                       flow == RowFlow::Streamed ? TableWriter::Alignment::Streaming
                                                                 : TableWriter::Alignment::AllRows);
}

}  // namespace depreciation
