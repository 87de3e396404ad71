// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/table_writer.h"

#include <utility>

#include "text/utf8_text.h"

namespace depreciation {

// Turns batches of rows into aligned text in two stages. Encode changes nothing in the writer: it
// fills an EncodedRows with printable rows and their widths. Write then widens the shared columns
// and holds the rows in pending_, so its calls must come in output order, and Finish comes last to
// write what is still held.
void TableWriter::Encode(const RowBatch& rows, EncodedRows& encoded) const {
  // A name is shown, not obeyed: ESC, CR and the like would move the terminal's cursor.
  bool controls = false;
  for (std::size_t row = 0; row < rows.Rows() && !controls; ++row) {
    const RowView cells = rows.Row(row);
    for (std::size_t column = 0; column < cells.size() && !controls; ++column) {
      controls = HasControls(cells.Text(column), KeptControls::None);
    }
  }
  if (!controls) {
    encoded.AddRowsAndWidths(rows);
    return;
  }
  // Escapes can be longer than what they replace, so the batch is rebuilt before its widths are
  // taken.
  RowBatch escaped(rows.Columns());
  for (std::size_t row = 0; row < rows.Rows(); ++row) {
    const RowView cells = rows.Row(row);
    for (std::size_t column = 0; column < cells.size(); ++column) {
      const std::string text = EscapeControls(cells.Text(column), KeptControls::None);
      if (const auto number = cells.Number(column)) {
        escaped.Add(text, *number);
      } else {
        escaped.Add(text);
      }
    }
  }
  encoded.AddRowsAndWidths(escaped);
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
  columns_.Widen(encoded.widths);
  block_.clear();
  if (alignment_ == Alignment::Streaming && !pending_.empty()) AppendPendingRows(block_);
  if (!rows.Empty()) {
    pending_.push_back(std::move(rows));
    // The moved-from batch is replaced by an empty one with the same columns.
    rows = RowBatch(pending_.back().Columns());
  }
  if (!block_.empty()) out_.Write(block_);
}

void TableWriter::Finish() {
  block_.clear();
  // With no rows at all this still writes the headings.
  AppendPendingRows(block_);
  if (!block_.empty()) out_.Write(block_);
}

}  // namespace depreciation
