// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_writer.h"

#include <utility>

namespace depreciation {

void TableWriter::Encode(RowBatch& rows, EncodedRows& encoded) const {
  std::swap(rows, encoded.rows);
}

void TableWriter::AppendPendingRows(std::string& block) {
  if (!headingsWritten_) {
    headingsWritten_ = true;
    columns_.AppendHeadings(block);
  }
  for (std::size_t row = 0; row < pending_.Rows(); ++row) {
    columns_.AppendLine(block, pending_.Row(row));
  }
  pending_.Clear();
}

void TableWriter::Write(EncodedRows& encoded) {
  const RowBatch& rows = encoded.rows;
  for (std::size_t row = 0; row < rows.Rows(); ++row) columns_.Fit(rows.Row(row));
  block_.clear();
  if (!pending_.Empty()) AppendPendingRows(block_);
  if (!rows.Empty()) std::swap(pending_, encoded.rows);
  if (!block_.empty()) out_.Write(block_);
}

void TableWriter::Finish() {
  block_.clear();
  AppendPendingRows(block_);
  if (!block_.empty()) out_.Write(block_);
}

}  // namespace depreciation
