// SPDX-License-Identifier: GPL-3.0-or-later
// One writer per output format. Workers encode batches of typed rows at the same time; one thread
// then writes the encoded batches in order.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "output_file.h"
#include "output_format.h"
#include "row_batch.h"
#include "schedule_columns.h"

namespace depreciation {

// What a worker makes of a batch: its bytes for a text format, or the rows themselves.
struct EncodedRows {
  std::string bytes;
  RowBatch rows;
};

class RowWriter {
 public:
  virtual ~RowWriter() = default;
  // Any thread, several at once. `rows` may be left empty.
  virtual void Encode(RowBatch& rows, EncodedRows& encoded) const = 0;
  // Before the first batch: a workbook makes its file here.
  virtual void Begin() {}
  // The batches in order, on one thread.
  virtual void Write(EncodedRows& encoded) = 0;
  // After the last batch: what is still held back is written, a workbook committed.
  virtual void Finish() = 0;
};

// The writer of `format` for rows of `columns`. Table and CSV go to `out`; a workbook to `path`.
std::unique_ptr<RowWriter> MakeRowWriter(OutputFormat format, std::span<const Column> columns,
                                         const Output& out, const std::string& path);

}  // namespace depreciation
