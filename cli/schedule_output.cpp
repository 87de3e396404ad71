// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule_output.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace depreciation {
namespace {

// Writes a finished schedule as CSV or as an aligned text table, the headings first and then rows
// 1 to Count(). CSV goes out in one pass, each cell quoted only where it must be. The table needs
// two passes over the list, because no line can be padded before the longest cell of each column
// is known.
std::string CsvField(std::string_view cell) {
  if (cell.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(cell);
  std::string quoted = "\"";
  for (char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

template <typename Cells>
void WriteCsvLine(std::ostream& out, const Cells& cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out << ',';
    out << CsvField(cells[i]);
  }
  out << '\n';
}

template <typename Cells>
void WriteTableLine(std::ostream& out, const Cells& cells,
                    const std::array<std::size_t, kCellCount>& widths) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::string_view cell = cells[i];
    // The width must be at least the cell's size, or the unsigned subtraction wraps round;
    // WriteTable sees to that by measuring every cell it later prints. A width of 9 and a cell of
    // 4 give 5 spaces.
    const std::string padding(widths[i] - cell.size(), ' ');
    if (i > 0) line += "  ";
    // The Year column reads from the left, the figures from the right.
    line += i == 0 ? std::string(cell) + padding : padding + std::string(cell);
  }
  // On a line of nothing but spaces the search gives npos, and npos + 1 is 0, so the whole line is
  // erased.
  line.erase(line.find_last_not_of(' ') + 1);
  out << line << '\n';
}

}  // namespace

void WriteTable(std::ostream& out, const MemoryList& list) {
  std::array<std::size_t, kCellCount> widths{};
  for (std::size_t i = 0; i < kCellCount; ++i) widths[i] = kColumnHeadings[i].size();
  for (int position = 1; position <= list.Count(); ++position) {
    const RowCells& cells = list.Cells(position);
    for (std::size_t i = 0; i < kCellCount; ++i) widths[i] = std::max(widths[i], cells[i].size());
  }
  WriteTableLine(out, kColumnHeadings, widths);
  for (int position = 1; position <= list.Count(); ++position) {
    WriteTableLine(out, list.Cells(position), widths);
  }
}

void WriteCsv(std::ostream& out, const MemoryList& list) {
  WriteCsvLine(out, kColumnHeadings);
  for (int position = 1; position <= list.Count(); ++position) {
    WriteCsvLine(out, list.Cells(position));
  }
}

}  // namespace depreciation
