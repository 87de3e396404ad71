// SPDX-License-Identifier: GPL-3.0-or-later
// One writer per output format. Workers encode batches of typed rows at the same time; one thread
// then writes the encoded batches in order.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "output_file.h"
#include "output_format.h"
#include "replaced_file.h"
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
  // After the last batch: what is still held back is written, a workbook closed (the run then
  // decides whether it replaces its file).
  virtual void Finish() = 0;

  // True for a format that cannot hold every cell (a workbook); CellProblem then says why not.
  virtual bool RefusesSomeCells() const { return false; }
  // What this format cannot hold of `cell` in column `column`, naming its text; any thread.
  virtual std::optional<std::string> CellProblem(std::size_t /*column*/,
                                                 const Cell& /*cell*/) const {
    return std::nullopt;
  }
};

// The writer of `format` for rows of `columns`. Table and CSV go to `out`; a workbook into
// `workbookFile`'s temporary file.
std::unique_ptr<RowWriter> MakeRowWriter(OutputFormat format, std::span<const Column> columns,
                                         const Output& out, const ReplacedFile* workbookFile);

}  // namespace depreciation
