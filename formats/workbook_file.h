// SPDX-License-Identifier: GPL-3.0-or-later
// A spreadsheet workbook of one sheet: a bold, frozen heading row, then rows whose cells are
// texts, whole numbers or amounts (numbers shown as "#,###.00"). It is written to a temporary
// file beside its path and renamed into place only when complete, so a failure leaves no
// half-written workbook.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "row_batch.h"
#include "schedule_columns.h"
#include "xlsx_library.h"

namespace depreciation {

class WorkbookFile {
 public:
  // OutputError when the temporary file or the workbook cannot be made.
  WorkbookFile(std::string path, std::span<const Column> columns);
  ~WorkbookFile();
  WorkbookFile(const WorkbookFile&) = delete;
  WorkbookFile& operator=(const WorkbookFile&) = delete;

  // A row of one cell per column: a number where the cell has one, else its text; an empty cell
  // stays blank. OutputError past the last row a sheet can hold. The columns' widths are the
  // caller's to give.
  void AddRow(RowView cells);
  // Columns at least as wide as `widths` (the widest text of each), one a column.
  void Widen(std::span<const std::size_t> widths);

  // Closes the workbook and renames it to its path; OutputError when that fails.
  void Commit();

 private:
  void WriteHeadings();
  void AddCell(std::size_t column, std::string_view text, std::optional<std::int64_t> number);
  void Check(lxw_error error) const;

  const XlsxLibrary& library_;
  std::string path_;
  std::string temporaryPath_;
  std::span<const Column> columns_;
  std::vector<std::size_t> widths_;
  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* amountFormat_ = nullptr;
  lxw_row_t row_ = 0;
  std::string cellText_;  // a text with the NUL that the library wants after it
};

}  // namespace depreciation
