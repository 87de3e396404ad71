// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_table.h"

#include <algorithm>

#include "utf8_text.h"

namespace depreciation {
namespace {

bool NeedsQuotes(std::string_view cell) {
  // Not find_first_of, which looks each byte up in the set with a call of its own.
  return std::any_of(cell.begin(), cell.end(),
                     [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
}

template <typename Items, typename TextOf>
void AppendCsvItems(std::string& out, const Items& items, TextOf textOf) {
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += ',';
    first = false;
    AppendCsvField(out, textOf(item));
  }
  out += '\n';
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view cell) {
  if (!NeedsQuotes(cell)) {
    out += cell;
    return;
  }
  out += '"';
  for (std::size_t quote = cell.find('"'); quote != std::string_view::npos;
       quote = cell.find('"')) {
    out.append(cell.substr(0, quote + 1)).append(1, '"');
    cell.remove_prefix(quote + 1);
  }
  out.append(cell).append(1, '"');
}

void AppendCsvLine(std::string& out, std::span<const Cell> cells) {
  AppendCsvItems(out, cells, [](const Cell& cell) -> std::string_view { return cell.text; });
}

void AppendCsvHeadings(std::string& out, std::span<const Column> columns) {
  AppendCsvItems(out, columns, [](const Column& column) { return column.heading; });
}

TableColumns::TableColumns(std::span<const Column> columns) : columns_(columns) {
  widths_.reserve(columns.size());
  for (const Column& column : columns) widths_.push_back(DisplayWidth(column.heading));
}

void TableColumns::Fit(std::span<const Cell> cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    widths_[i] = std::max(widths_[i], DisplayWidth(cells[i].text));
  }
}

void TableColumns::AppendCell(std::string& out, std::size_t column, std::string_view text) const {
  if (column > 0) out.append(2, ' ');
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
  out.resize(lineEnd == std::string::npos || lineEnd < lineStart ? lineStart : lineEnd + 1);
  out += '\n';
}

void TableColumns::AppendHeadings(std::string& out) const {
  const std::size_t lineStart = out.size();
  for (std::size_t i = 0; i < columns_.size(); ++i) AppendCell(out, i, columns_[i].heading);
  EndLine(out, lineStart);
}

void TableColumns::AppendLine(std::string& out, std::span<const Cell> cells) const {
  const std::size_t lineStart = out.size();
  for (std::size_t i = 0; i < cells.size(); ++i) AppendCell(out, i, cells[i].text);
  EndLine(out, lineStart);
}

}  // namespace depreciation
