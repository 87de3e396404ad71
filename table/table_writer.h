// SPDX-License-Identifier: GPL-3.0-or-later
// Rows as aligned columns for a terminal. Streaming, each batch's rows are written once the next
// batch has been fitted, so that the last rows line up with what follows them, and a wider cell
// in a later batch widens its column from there on; otherwise every row is held until the end,
// so that all of them line up.
#pragma once

#include "rows/row_writer.h"
#include "table/table_columns.h"

namespace depreciation {

class TableWriter final : public RowWriter {
 public:
  enum class Alignment { Streaming, AllRows };
  TableWriter(std::span<const Column> columns, const Output& out, Alignment alignment)
      : columns_(columns), out_(out), alignment_(alignment) {}
  void Encode(const RowBatch& rows, EncodedRows& encoded) const override;
  void Write(EncodedRows& encoded) override;
  void Finish() override;

 private:
  void AppendPendingRows(std::string& block);
  void Hold(RowBatch& rows);

  TableColumns columns_;
  const Output& out_;
  Alignment alignment_;
  bool headingsWritten_ = false;
  std::vector<RowBatch> pending_;
  std::string block_;
};

}  // namespace depreciation
