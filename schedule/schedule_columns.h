// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of a schedule row, each with its heading, the kind of its cells and the side it
// reads from: every output (table, CSV, workbook, the window's list and its copy) takes them
// from here, so that a new column is added in this one place.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace depreciation {

// Texts are written as they are; whole numbers and amounts are numbers in a workbook, amounts
// shown as "#,###.00".
enum class CellKind { Text, WholeNumber, Amount };

struct Column {
  std::string_view heading;
  CellKind kind;
  bool leftAligned;  // names and years read from the left, figures from the right
  // In a workbook, at most this many characters wide (a longer text shows past its edge);
  // 0: as wide as its widest text.
  std::size_t mostWidth = 0;
};

inline constexpr std::array<Column, 6> kScheduleColumns{{
    {"Year", CellKind::WholeNumber, true},
    {"B/F", CellKind::Amount, false},
    {"Day", CellKind::WholeNumber, false},
    {"Depreciation", CellKind::Amount, false},
    {"Accumulate", CellKind::Amount, false},
    {"C/F", CellKind::Amount, false},
}};

inline constexpr int kCellCount = static_cast<int>(kScheduleColumns.size());

}  // namespace depreciation
