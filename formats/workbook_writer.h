// SPDX-License-Identifier: GPL-3.0-or-later
// Rows into a workbook, made when the first batch is due and put in place only when finished.
#pragma once

#include <memory>

#include "row_writer.h"
#include "workbook_file.h"

namespace depreciation {

class WorkbookWriter final : public RowWriter {
 public:
  WorkbookWriter(std::span<const Column> columns, std::string path)
      : columns_(columns), path_(std::move(path)) {}
  void Encode(const RowBatch& rows, EncodedRows& encoded) const override;
  void Begin() override;
  void Write(EncodedRows& encoded) override;
  void Finish() override;

 private:
  std::span<const Column> columns_;
  std::string path_;
  std::unique_ptr<WorkbookFile> workbook_;
};

}  // namespace depreciation
