// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv/csv_text.h"

#include <algorithm>
#include <array>

namespace depreciation {
namespace {

// The bytes that make a CSV field need quotes, looked up in a table: a byte a step.
constexpr std::array<bool, 256> kQuotedBytes = [] {
  std::array<bool, 256> bytes{};
  // The cast keeps the index within 0 to 255; where char is signed, a byte of UTF-8 text such as
  // 0xC3 would otherwise index below the table.
  for (const char c : {',', '"', '\r', '\n'}) bytes[static_cast<unsigned char>(c)] = true;
  return bytes;
}();

bool NeedsQuotes(std::string_view cell) {
  return std::any_of(cell.begin(), cell.end(),
                     [](char c) { return kQuotedBytes[static_cast<unsigned char>(c)]; });
}

// A comma goes before each item but the first, so none trails the line; with no items the line is
// a bare LF.
template <typename TextOf>
void AppendCsvItems(std::string& out, std::size_t count, TextOf textOf) {
  for (std::size_t i = 0; i < count; ++i) {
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
  // Each pass copies up to and including the next quote, adds its double and drops that part from
  // the view, so an added quote is never found again: a"b goes out as a"" and then b, between the
  // outer quotes.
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

}  // namespace depreciation
