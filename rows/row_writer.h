// SPDX-License-Identifier: GPL-3.0-or-later
// One writer per output format. Workers encode batches of typed rows at the same time; one thread
// then writes the encoded batches in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/output_file.h"
#include "rows/output_format.h"
#include "rows/row_batch.h"
#include "schedule/schedule_columns.h"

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
  // After the last batch: what is still held back is written, a workbook closed (the run then
  // decides whether it replaces its file).
  virtual void Finish() = 0;

  // True for a format that cannot hold every cell (a workbook); CellProblem then says why not.
  virtual bool RefusesSomeCells() const { return false; }
  // What this format cannot hold of a cell of column `column` (its text, and its number if it
  // has one), naming its text; any thread.
  virtual std::optional<std::string> CellProblem(std::size_t /*column*/, std::string_view /*text*/,
                                                 std::optional<std::int64_t> /*number*/) const {
    return std::nullopt;
  }
};

}  // namespace depreciation
