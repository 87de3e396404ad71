// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of typed cells, as the writers take them: each cell's text as shown and, for a whole
// number or an amount, its number, so that no writer reads a text again. The texts are held back
// to back in one store, so that a batch costs a few allocations however many rows it has. Rows
// that belong together (one asset's) may be marked so, for a workbook to keep them on one sheet.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace depreciation {

class RowBatch;

// One row of a batch, good while the batch is not changed.
class RowView {
 public:
  RowView(const RowBatch& batch, std::size_t row) : batch_(&batch), row_(row) {}
  std::size_t size() const;
  std::string_view Text(std::size_t column) const;
  // A whole number, or an amount in cents; none for a text and for an empty cell.
  std::optional<std::int64_t> Number(std::size_t column) const;

 private:
  const RowBatch* batch_;
  std::size_t row_;
};

class RowBatch {
 public:
  // `rows` rows from the row at `first` on belong together; they may run on into later batches.
  struct Group {
    std::size_t first;
    std::size_t rows;
  };

  explicit RowBatch(std::size_t columns = 0) : columns_(columns) {}

  std::size_t Columns() const { return columns_; }
  std::size_t Rows() const { return columns_ == 0 ? 0 : cells_.size() / columns_; }
  bool Empty() const { return cells_.empty(); }

  // The next cell of the row being filled; a row is complete after Columns() cells.
  void Add(std::string_view text) { Push(text, Copied(text), false, 0); }
  void Add(std::string_view text, std::int64_t number) { Push(text, Copied(text), true, number); }
  // The same, with a text that the caller keeps unchanged as long as the batch is used.
  void AddBorrowed(std::string_view text) { PushBorrowed(text, false, 0); }
  void AddBorrowed(std::string_view text, std::int64_t number) { PushBorrowed(text, true, number); }
  RowView Row(std::size_t row) const { return {*this, row}; }
  // The next `rows` rows added, here and in the batches after, belong together.
  void KeepTogether(std::size_t rows) { groups_.push_back({Rows(), rows}); }
  // The groups begun in this batch, in the order of their rows.
  const std::vector<Group>& Groups() const { return groups_; }
  // The next row added is a total, which a workbook shows in bold.
  void MarkTotal() { totals_.push_back(Rows()); }
  // The rows marked as totals, in order.
  const std::vector<std::size_t>& Totals() const { return totals_; }
  // Room for `rows` more rows of about `textBytes` bytes of text in all, made at once.
  void Reserve(std::size_t rows, std::size_t textBytes) {
    cells_.reserve(cells_.size() + rows * columns_);
    texts_.reserve(texts_.size() + textBytes);
  }
  // Copies of the rows of `other`, which has as many columns, after these, and its groups; their
  // texts become this batch's own.
  void Append(const RowBatch& other);
  // Forgets the rows and keeps their room.
  void Clear() {
    cells_.clear();
    texts_.clear();
    groups_.clear();
    totals_.clear();
  }

 private:
  friend class RowView;
  struct Cell {
    union {
      std::size_t offset;   // in texts_, which may move as it grows, when not borrowed
      const char* address;  // a borrowed text's
    };
    std::uint32_t length;
    bool borrowed;
    bool hasNumber;
    std::int64_t number;
  };
  void Push(std::string_view text, std::size_t offset, bool hasNumber, std::int64_t number) {
    if (text.size() > UINT32_MAX) throw std::length_error("a cell's text is over 4 GiB long");
    cells_.push_back(
        {{.offset = offset}, static_cast<std::uint32_t>(text.size()), false, hasNumber, number});
  }
  void PushBorrowed(std::string_view text, bool hasNumber, std::int64_t number) {
    if (text.size() > UINT32_MAX) throw std::length_error("a cell's text is over 4 GiB long");
    cells_.push_back({{.address = text.data()},
                      static_cast<std::uint32_t>(text.size()),
                      true,
                      hasNumber,
                      number});
  }
  std::size_t Copied(std::string_view text) {
    const std::size_t offset = texts_.size();
    texts_.append(text);
    return offset;
  }
  const Cell& At(std::size_t row, std::size_t column) const {
    return cells_[row * columns_ + column];
  }

  std::size_t columns_;
  std::vector<Cell> cells_;
  std::string texts_;
  std::vector<Group> groups_;
  std::vector<std::size_t> totals_;
};

inline void RowBatch::Append(const RowBatch& other) {
  const std::size_t first = Rows();
  std::transform(other.groups_.begin(), other.groups_.end(), std::back_inserter(groups_),
                 [first](const Group& group) {
                   return Group{first + group.first, group.rows};
                 });
  std::transform(other.totals_.begin(), other.totals_.end(), std::back_inserter(totals_),
                 [first](std::size_t row) { return first + row; });
  cells_.reserve(cells_.size() + other.cells_.size());
  for (std::size_t row = 0; row < other.Rows(); ++row) {
    const RowView view = other.Row(row);
    for (std::size_t column = 0; column < columns_; ++column) {
      const std::optional<std::int64_t> number = view.Number(column);
      if (number) {
        Add(view.Text(column), *number);
      } else {
        Add(view.Text(column));
      }
    }
  }
}

inline std::size_t RowView::size() const { return batch_->Columns(); }
inline std::string_view RowView::Text(std::size_t column) const {
  const RowBatch::Cell& cell = batch_->At(row_, column);
  if (cell.borrowed) return {cell.address, cell.length};
  return {batch_->texts_.data() + cell.offset, cell.length};
}
inline std::optional<std::int64_t> RowView::Number(std::size_t column) const {
  const RowBatch::Cell& cell = batch_->At(row_, column);
  if (!cell.hasNumber) return std::nullopt;
  return cell.number;
}

}  // namespace depreciation
