// SPDX-License-Identifier: GPL-3.0-or-later
// One writer per output format. Workers encode batches of typed rows at the same time; one thread
// then writes the encoded batches in order.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "output_file.h"
#include "output_format.h"
#include "row_batch.h"
#include "schedule_columns.h"

namespace depreciation {

// What a worker makes of its rows: their bytes for a text format, or copies of the rows.
struct EncodedRows {
  std::string bytes;
  RowBatch rows;
  // The widest text of each column of `rows`, measured by the worker, not the writing thread.
  std::vector<std::size_t> widths;

  // Copies of `from`'s rows, their widths measured.
  void AddRowsAndWidths(const RowBatch& from);
};

class RowWriter {
 public:
  virtual ~RowWriter() = default;
  // Any thread, several at once: adds `rows` to `encoded`, keeping nothing of them, so that
  // they may borrow their texts.
  virtual void Encode(const RowBatch& rows, EncodedRows& encoded) const = 0;
  // Before the first batch: a workbook makes its file here.
  virtual void Begin() {}
  // The batches in order, on one thread.
  virtual void Write(EncodedRows& encoded) = 0;
  // After the last batch: what is still held back is written, a workbook committed.
  virtual void Finish() = 0;
};

// How rows come to a writer: as a stream of batches (a register), or as one whole (a schedule),
// whose table lines up all its rows.
enum class RowFlow { Streamed, Whole };

// The writer of `format` for rows of `columns`. Table and CSV go to `out`; a workbook to `path`.
std::unique_ptr<RowWriter> MakeRowWriter(OutputFormat format, std::span<const Column> columns,
                                         const Output& out, const std::string& path, RowFlow flow);

}  // namespace depreciation
