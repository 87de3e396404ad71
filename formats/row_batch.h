// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of typed cells, back to back, as the writers take them: each cell's text as shown and,
// for a whole number or an amount, its number, so that no writer reads a text again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace depreciation {

struct Cell {
  std::string text;
  // A whole number, or an amount in cents; none for a text and for an empty cell.
  std::optional<std::int64_t> number;
};

class RowBatch {
 public:
  explicit RowBatch(std::size_t columns = 0) : columns_(columns) {}

  std::size_t Columns() const { return columns_; }
  std::size_t Rows() const { return rows_; }
  bool Empty() const { return rows_ == 0; }

  // A new last row of empty cells. The cells keep their room from earlier rows.
  std::span<Cell> AddRow() {
    const std::size_t start = rows_ * columns_;
    if (cells_.size() < start + columns_) cells_.resize(start + columns_);
    ++rows_;
    const std::span<Cell> row(cells_.data() + start, columns_);
    for (Cell& cell : row) {
      cell.text.clear();
      cell.number.reset();
    }
    return row;
  }
  std::span<const Cell> Row(std::size_t row) const {
    return {cells_.data() + row * columns_, columns_};
  }
  // Forgets the rows and keeps their room.
  void Clear() { rows_ = 0; }

 private:
  std::size_t columns_;
  std::size_t rows_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace depreciation
