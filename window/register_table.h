// SPDX-License-Identifier: GPL-3.0-or-later
// The register as the register window holds it: its headings and each asset's own cells as they
// were read, packed in one store, with the user's changes (cells edited, assets added or removed)
// kept beside them; and the register written back as CSV.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace depreciation {

class RegisterTable {
 public:
  void SetHeadings(std::vector<std::string> headings) { headings_ = std::move(headings); }
  // Appends a record as read, at the end.
  void AppendRead(long line, const std::vector<std::string>& cells);

  const std::vector<std::string>& Headings() const { return headings_; }
  int RowCount() const { return static_cast<int>(order_.size()); }
  int ColumnCount() const { return static_cast<int>(headings_.size()); }
  // A cell of a 0-based row; empty past the record's cells.
  std::string_view Cell(int row, int column) const;
  std::vector<std::string> RowCells(int row) const;
  // The cells the record has, which may be fewer or more than the headings.
  std::size_t CellCount(int row) const;
  // The line (or sheet row) the asset was read from; 0 for one added since.
  long Line(int row) const;
  void SetCell(int row, int column, std::string text);
  // Adds an asset before `row` (RowCount() for the end) with `cells`.
  void InsertRow(int row, std::vector<std::string> cells);
  // Removes the asset at `row`, returning its cells.
  std::vector<std::string> RemoveRow(int row);

  // The headings and every asset as CSV with `separator`, LF line ends, fields quoted where they
  // hold the separator, a quote or a line end.
  std::string Csv(char separator) const;

 private:
  using RowId = std::uint32_t;

  std::vector<std::string> headings_;
  // The cells read, back to back: a record's cells end at cellEnds_[storedStarts_[id] ...].
  std::string bytes_;
  std::vector<std::uint64_t> cellEnds_;
  std::vector<std::uint64_t> storedStarts_;  // into cellEnds_, one per record read, and the end
  std::vector<long> lines_;
  std::vector<RowId> order_;                                    // the rows shown, by their id
  std::unordered_map<RowId, std::vector<std::string>> edited_;  // rows changed or added
  RowId nextId_ = 0;
};

}  // namespace depreciation
