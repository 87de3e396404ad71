// SPDX-License-Identifier: GPL-3.0-or-later
// Rows as aligned columns for a terminal. Each batch's rows are written once the next batch has
// been fitted, so that the last rows line up with what follows them; a wider cell in a later
// batch widens its column from there on.
#pragma once

#include "row_writer.h"
#include "text_table.h"

namespace depreciation {

class TableWriter final : public RowWriter {
 public:
  TableWriter(std::span<const Column> columns, const Output& out)
      : columns_(columns), out_(out), pending_(columns.size()) {}
  void Encode(RowBatch& rows, EncodedRows& encoded) const override;
  void Write(EncodedRows& encoded) override;
  void Finish() override;

 private:
  void AppendPendingRows(std::string& block);

  TableColumns columns_;
  const Output& out_;
  bool headingsWritten_ = false;
  RowBatch pending_;
  std::string block_;
};

}  // namespace depreciation
