// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv/csv_writer.h"

#include "csv/csv_text.h"

namespace depreciation {

// Turns rows into CSV text and writes it after a single heading line. Encoding only appends to the
// caller's buffer. Write and Finish both go through Begin, so the headings come first and once,
// whichever is called first.
void CsvWriter::Encode(const RowBatch& rows, EncodedRows& encoded) const {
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

// With no batch written, this still gives the output its heading line.
void CsvWriter::Finish() { Begin(); }

}  // namespace depreciation
