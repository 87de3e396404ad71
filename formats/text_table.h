// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of typed cells as text: aligned columns for a terminal, or CSV lines for a spreadsheet.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "row_batch.h"
#include "schedule_columns.h"

namespace depreciation {

// One CSV field: quoted, with doubled quotes, when it holds a comma, a quote or a line end.
void AppendCsvField(std::string& out, std::string_view cell);

// A CSV line of the cells' texts, or of the columns' headings, ending in LF.
void AppendCsvLine(std::string& out, RowView cells);
void AppendCsvHeadings(std::string& out, std::span<const Column> columns);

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
