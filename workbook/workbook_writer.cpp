// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbook/workbook_writer.h"

#include <utility>
#include <vector>

namespace depreciation {

// Passes batches of rows to one WorkbookFile. Begin makes it on the first call, and Write and
// Finish call Begin themselves, so a run without rows still ends in a workbook with its headings.
// Encode only fills the rows and widths that Write later reads, and changes nothing in the writer.
void WorkbookWriter::Encode(const RowBatch& rows, EncodedRows& encoded) const {
  encoded.AddRowsAndWidths(rows);
}

void WorkbookWriter::Begin() {
  if (!workbook_) {
    workbook_ = std::make_unique<WorkbookFile>(file_, columns_, rowsPerSheet_, pageHeader_);
  }
}

void WorkbookWriter::Write(EncodedRows& encoded) {
  Begin();
  const RowBatch& rows = encoded.rows;
  const std::vector<RowBatch::Group>& groups = rows.Groups();
  auto group = groups.begin();
  auto total = rows.Totals().begin();
  for (std::size_t row = 0; row < rows.Rows(); ++row) {
    // Groups and totals are walked once beside the rows, so both must be in ascending order of
    // row: an entry passed over would hold back all after it.
    for (; group != groups.end() && group->first == row; ++group) {
      workbook_->KeepTogether(group->rows);
    }
    const bool isTotal = total != rows.Totals().end() && *total == row;
    if (isTotal) ++total;
    workbook_->AddRow(rows.Row(row), isTotal);
  }
  workbook_->Widen(encoded.widths);
}

void WorkbookWriter::Finish() {
  Begin();
  workbook_->Close();
}

std::optional<std::string> WorkbookWriter::CellProblem(std::size_t column, std::string_view text,
                                                       std::optional<std::int64_t> number) const {
  return column < columns_.size() ? WorkbookCellProblem(columns_[column], text, number)
                                  : std::nullopt;
}

}  // namespace depreciation
