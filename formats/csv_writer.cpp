// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv_writer.h"

#include "text_table.h"

namespace depreciation {

// Turns rows into CSV text and writes it, the headings joined to the first write. Block gives the
// headings once and an empty string after that, so Write can pass later batches straight to the
// output. Finish writes only when no Write came before it.
void CsvWriter::Encode(RowBatch& rows, EncodedRows& encoded) const {
  for (std::size_t row = 0; row < rows.Rows(); ++row) AppendCsvLine(encoded.bytes, rows.Row(row));
}

// The result is block_ itself, so it holds only until the next call clears it.
std::string& CsvWriter::Block() {
  block_.clear();
  if (!headingsWritten_) {
    headingsWritten_ = true;
    AppendCsvHeadings(block_, columns_);
  }
  return block_;
}

void CsvWriter::Write(EncodedRows& encoded) {
  std::string& block = Block();
  if (block.empty()) {
    if (!encoded.bytes.empty()) out_.Write(encoded.bytes);
    return;
  }
  block += encoded.bytes;
  out_.Write(block);
}

void CsvWriter::Finish() {
  const std::string& block = Block();
  if (!block.empty()) out_.Write(block);
}

}  // namespace depreciation
