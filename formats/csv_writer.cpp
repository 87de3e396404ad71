// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv_writer.h"

#include "text_table.h"

namespace depreciation {

void CsvWriter::Encode(RowBatch& rows, EncodedRows& encoded) const {
  // Each cell's text and a comma or line end, and a little room for quotes.
  encoded.bytes.reserve(encoded.bytes.size() + rows.TextBytes() +
                        rows.Rows() * (rows.Columns() + 2));
  for (std::size_t row = 0; row < rows.Rows(); ++row) AppendCsvLine(encoded.bytes, rows.Row(row));
}

void CsvWriter::Begin() {
  if (headingsWritten_) return;
  headingsWritten_ = true;
  std::string headings;
  AppendCsvHeadings(headings, columns_);
  out_.Write(headings);
}

void CsvWriter::Write(EncodedRows& encoded) {
  Begin();
  if (!encoded.bytes.empty()) out_.Write(encoded.bytes);
}

void CsvWriter::Finish() { Begin(); }

}  // namespace depreciation
