// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of typed cells as aligned columns for a terminal.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rows/row_batch.h"
#include "schedule/schedule_columns.h"

namespace depreciation {

// Columns as wide as their widest cell so far, two blanks apart; names and years read from the
// left, figures from the right; no blanks at the end of a line.
class TableColumns {
 public:
  // As wide as the headings to begin with.
  explicit TableColumns(std::span<const Column> columns);

  // At least as wide as `widths`, one a column.
  void Widen(std::span<const std::size_t> widths);
  void AppendHeadings(std::string& out) const;
  void AppendLine(std::string& out, RowView cells) const;

 private:
  void AppendCell(std::string& out, std::size_t column, std::string_view text) const;
  void EndLine(std::string& out, std::size_t lineStart) const;

  std::span<const Column> columns_;
  std::vector<std::size_t> widths_;
};

}  // namespace depreciation
