// SPDX-License-Identifier: GPL-3.0-or-later
// A spreadsheet workbook of one sheet: a bold, frozen heading row, then rows whose cells are
// texts, whole numbers or amounts (numbers shown as "#,###.00"), written into the temporary file
// of the file it is to replace; the run decides whether that file is replaced.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "replaced_file.h"
#include "row_batch.h"
#include "schedule_columns.h"
#include "xlsx_library.h"

namespace depreciation {

// The most characters a cell's text may have, and the largest amount in cents a workbook number
// holds exactly: spreadsheets keep 15 significant digits.
inline constexpr std::size_t kMostCellCharacters = 32767;
inline constexpr std::int64_t kWorkbookCentsLimit = 1'000'000'000'000'000;

// What a workbook cannot hold of `cell` in a column of `column`'s kind, naming its text; none when
// it holds it exactly.
std::optional<std::string> WorkbookCellProblem(const Column& column, std::string_view text,
                                               std::optional<std::int64_t> number);

class WorkbookFile {
 public:
  // OutputError when the workbook cannot be made in `file`'s temporary file.
  WorkbookFile(const ReplacedFile& file, std::span<const Column> columns);
  ~WorkbookFile();
  WorkbookFile(const WorkbookFile&) = delete;
  WorkbookFile& operator=(const WorkbookFile&) = delete;

  // A row of one cell per column: a number where the cell has one, else its text (control
  // characters written escaped); an empty cell stays blank. OutputError past the last row a
  // sheet can hold, or for a cell it cannot hold (see WorkbookCellProblem). The columns' widths
  // are the caller's to give.
  void AddRow(RowView cells);
  // Columns at least as wide as `widths` (the widest text of each), one a column.
  void Widen(std::span<const std::size_t> widths);

  // Writes the whole workbook into the temporary file; OutputError when that fails.
  void Close();

 private:
  void WriteHeadings();
  void AddCell(std::size_t column, std::string_view text, std::optional<std::int64_t> number);
  void Check(lxw_error error) const;
  [[noreturn]] void LimitReached() const;

  const XlsxLibrary& library_;
  std::string name_;
  std::string temporaryFolder_;  // where the library keeps its own temporary files
  std::span<const Column> columns_;
  std::vector<std::size_t> widths_;
  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* amountFormat_ = nullptr;
  lxw_row_t row_ = 0;
  std::string cellText_;  // a text with the NUL that the library wants after it
};

}  // namespace depreciation
