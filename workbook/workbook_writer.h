// SPDX-License-Identifier: GPL-3.0-or-later
// Rows into a workbook, made when the first batch is due in the temporary file of the file it is
// to replace; cells a workbook cannot hold are refused before their rows come. Rows that belong
// together (see RowBatch::KeepTogether) are kept on one sheet.
#pragma once

#include <memory>

#include "io/replaced_file.h"
#include "rows/row_writer.h"
#include "workbook/workbook_file.h"

namespace depreciation {

class WorkbookWriter final : public RowWriter {
 public:
  // `rowsPerSheet` and `pageHeader` as WorkbookFile takes them.
  WorkbookWriter(std::span<const Column> columns, const ReplacedFile& file,
                 std::size_t rowsPerSheet = kSheetRows, std::string pageHeader = {})
      : columns_(columns),
        file_(file),
        rowsPerSheet_(rowsPerSheet),
        pageHeader_(std::move(pageHeader)) {}
  void Encode(const RowBatch& rows, EncodedRows& encoded) const override;
  void Begin() override;
  void Write(EncodedRows& encoded) override;
  void Finish() override;
  bool RefusesSomeCells() const override { return true; }
  std::optional<std::string> CellProblem(std::size_t column, std::string_view text,
                                         std::optional<std::int64_t> number) const override;

 private:
  std::span<const Column> columns_;
  const ReplacedFile& file_;
  std::size_t rowsPerSheet_;
  std::string pageHeader_;
  std::unique_ptr<WorkbookFile> workbook_;
};

}  // namespace depreciation
