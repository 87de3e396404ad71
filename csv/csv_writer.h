// SPDX-License-Identifier: GPL-3.0-or-later
// Rows as CSV (RFC 4180, LF line ends) after a heading line: workers make each batch's lines,
// which are written in one call a batch.
#pragma once

#include "rows/row_writer.h"

namespace depreciation {

class CsvWriter final : public RowWriter {
 public:
  CsvWriter(std::span<const Column> columns, const Output& out) : columns_(columns), out_(out) {}
  void Encode(const RowBatch& rows, EncodedRows& encoded) const override;
  // The heading line.
  void Begin() override;
  void Write(EncodedRows& encoded) override;
  void Finish() override;

 private:
  std::span<const Column> columns_;
  const Output& out_;
  bool headingsWritten_ = false;
};

}  // namespace depreciation
