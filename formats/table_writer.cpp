// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_writer.h"

#include <utility>

namespace depreciation {

// Holds rows back until their column widths are known, then writes them as aligned lines. When
// streaming, a batch goes out on the next Write, once the new batch's widths are taken in;
// otherwise all rows wait for Finish. The headings go out ahead of the first rows, or alone when
// there are none.
void TableWriter::Encode(const RowBatch& rows, EncodedRows& encoded) const {
  encoded.AddRowsAndWidths(rows);
}

void TableWriter::AppendPendingRows(std::string& block) {
  if (!headingsWritten_) {
    headingsWritten_ = true;
    columns_.AppendHeadings(block);
  }
  for (const RowBatch& rows : pending_) {
    for (std::size_t row = 0; row < rows.Rows(); ++row) columns_.AppendLine(block, rows.Row(row));
  }
  pending_.clear();
}

void TableWriter::Write(EncodedRows& encoded) {
  RowBatch& rows = encoded.rows;
  // Widening comes first, so that the rows held from the last call line up with the batch that has
  // just come.
  columns_.Widen(encoded.widths);
  block_.clear();
  if (alignment_ == Alignment::Streaming && !pending_.empty()) AppendPendingRows(block_);
  if (!rows.Empty()) {
    pending_.push_back(std::move(rows));
    // A moved-from batch has no contents to count on, so the caller gets a new one with the same
    // columns.
    rows = RowBatch(pending_.back().Columns());
  }
  if (!block_.empty()) out_.Write(block_);
}

void TableWriter::Finish() {
  block_.clear();
  AppendPendingRows(block_);
  if (!block_.empty()) out_.Write(block_);
}

}  // namespace depreciation
