// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/table_columns.h"

#include <algorithm>
#include <iterator>

#include "text/utf8_text.h"

namespace depreciation {

// Lays out cells in columns padded to a common width, measured as displayed. Each width starts as
// its heading's and only grows through Widen, which has to see the cells' widths before the
// headings or lines are appended.
TableColumns::TableColumns(std::span<const Column> columns) : columns_(columns) {
  widths_.reserve(columns.size());
  std::transform(columns.begin(), columns.end(), std::back_inserter(widths_),
                 [](const Column& column) { return DisplayWidth(column.heading); });
}

void TableColumns::Widen(std::span<const std::size_t> widths) {
  for (std::size_t i = 0; i < widths.size() && i < widths_.size(); ++i) {
    widths_[i] = std::max(widths_[i], widths[i]);
  }
}

void TableColumns::AppendCell(std::string& out, std::size_t column, std::string_view text) const {
  if (column > 0) out.append(2, ' ');
  // The text must fit its column: the subtraction is unsigned and would wrap to a huge padding.
  const std::size_t padding = widths_[column] - DisplayWidth(text);
  if (columns_[column].leftAligned) {
    out += text;
    out.append(padding, ' ');
  } else {
    out.append(padding, ' ');
    out += text;
  }
}

void TableColumns::EndLine(std::string& out, std::size_t lineStart) const {
  const std::size_t lineEnd = out.find_last_not_of(' ');
  // Drops the padding at the line's end, but never cuts before lineStart, so a line of blanks
  // becomes empty and earlier text stays.
  out.resize(lineEnd == std::string::npos || lineEnd < lineStart ? lineStart : lineEnd + 1);
  out += '\n';
}

void TableColumns::AppendHeadings(std::string& out) const {
  const std::size_t lineStart = out.size();
  for (std::size_t i = 0; i < columns_.size(); ++i) AppendCell(out, i, columns_[i].heading);
  EndLine(out, lineStart);
}

void TableColumns::AppendLine(std::string& out, RowView cells) const {
  const std::size_t lineStart = out.size();
  for (std::size_t i = 0; i < cells.size(); ++i) AppendCell(out, i, cells.Text(i));
  EndLine(out, lineStart);
}

}  // namespace depreciation
