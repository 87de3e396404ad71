// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_table.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "utf8_text.h"

namespace depreciation {
namespace {

// The bytes that make a CSV field need quotes, looked up in a table: a byte a step.
constexpr std::array<bool, 256> kQuotedBytes = [] {
  std::array<bool, 256> bytes{};
  // The index is unsigned because text beyond ASCII has bytes that are negative where char is
  // signed.
  for (const char c : {',', '"', '\r', '\n'}) bytes[static_cast<unsigned char>(c)] = true;
  return bytes;
}();

bool NeedsQuotes(std::string_view cell) {
  return std::any_of(cell.begin(), cell.end(),
                     [](char c) { return kQuotedBytes[static_cast<unsigned char>(c)]; });
}

template <typename TextOf>
void AppendCsvItems(std::string& out, std::size_t count, TextOf textOf) {
  for (std::size_t i = 0; i < count; ++i) {
    // Written ahead of the item, so that the last one is followed by the LF alone.
    if (i > 0) out += ',';
    AppendCsvField(out, textOf(i));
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
  // Text is copied in runs that end in a quote, each followed by a second quote; the rest goes out
  // after the loop. The cell 5" pipe becomes "5"" pipe".
  for (std::size_t quote = cell.find('"'); quote != std::string_view::npos;
       quote = cell.find('"')) {
    out.append(cell.substr(0, quote + 1)).append(1, '"');
    cell.remove_prefix(quote + 1);
  }
  out.append(cell).append(1, '"');
}

void AppendCsvLine(std::string& out, RowView cells) {
  AppendCsvItems(out, cells.size(), [&](std::size_t i) { return cells.Text(i); });
}

void AppendCsvHeadings(std::string& out, std::span<const Column> columns) {
  AppendCsvItems(out, columns.size(), [&](std::size_t i) { return columns[i].heading; });
}

// The heading widths are a floor: Widen only raises them, so the headings fit however narrow the
// cells are.
TableColumns::TableColumns(std::span<const Column> columns) : columns_(columns) {
  widths_.reserve(columns.size());
  std::transform(columns.begin(), columns.end(), std::back_inserter(widths_),
                 [](const Column& column) { return DisplayWidth(column.heading); });
}

void TableColumns::Widen(std::span<const std::size_t> widths) {
  // Bounded by both lengths, so that a shorter list, or an empty one, leaves the remaining columns
  // as they are.
  for (std::size_t i = 0; i < widths.size() && i < widths_.size(); ++i) {
    widths_[i] = std::max(widths_[i], widths[i]);
  }
}

void TableColumns::AppendCell(std::string& out, std::size_t column, std::string_view text) const {
  if (column > 0) out.append(2, ' ');
  // The text must be no wider than its column, or the unsigned difference wraps round to a huge
  // padding; a row's widths therefore go through Widen before its line is appended. In a column 6
  // wide, 42 gets four blanks.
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
  // The search can run back past this line, to the LF before it when every cell is blank. The cut
  // then stops at lineStart, which leaves an empty line and keeps the earlier text whole.
  const std::size_t lineEnd = out.find_last_not_of(' ');
  out.resize(lineEnd == std::string::npos || lineEnd < lineStart ? lineStart : lineEnd + 1);
  out += '\n';
}

void TableColumns::AppendHeadings(std::string& out) const {
  const std::size_t lineStart = out.size();
  for (std::size_t i = 0; i < columns_.size(); ++i) AppendCell(out, i, columns_[i].heading);
  EndLine(out, lineStart);
}

// Takes at most as many cells as there are columns, since each cell's index looks up a width and
// an alignment.
void TableColumns::AppendLine(std::string& out, RowView cells) const {
  const std::size_t lineStart = out.size();
  for (std::size_t i = 0; i < cells.size(); ++i) AppendCell(out, i, cells.Text(i));
  EndLine(out, lineStart);
}

}  // namespace depreciation
