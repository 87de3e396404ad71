// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of six short texts held back to back in one contiguous store. A cell is a length byte and
// its text: digits, separators and signs, of which amounts and years are made, two to a byte;
// other texts as they are. The row being filled, the last, is kept apart until the next row
// begins, so that writing its cells moves nothing. The longest schedule takes about thirty bytes
// a row.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace depreciation {

class CompactRows {
 public:
  static constexpr int kColumns = 6;

  // Empties the store and keeps its room for the next rows.
  void Clear();
  // Makes room for `rows` rows at once, so that the store is not copied as it grows: room that
  // is never written takes no memory.
  void Reserve(int rows);
  // Appends a row whose first cell is `first` and whose other cells are empty.
  void Append(std::string_view first);

  int Count() const { return static_cast<int>(rowStarts_.size()) + (hasOpenRow_ ? 1 : 0); }
  // The cell at a 0-based row and column; good until the next call.
  std::string_view Cell(int row, int column) const;
  void SetCell(int row, int column, std::string_view text);

 private:
  bool IsOpenRow(int row) const {
    return hasOpenRow_ && row == static_cast<int>(rowStarts_.size());
  }
  void StoreOpenRow();
  // Where a stored row's cell `column` begins, or where the row ends for kColumns.
  std::size_t CellStart(int row, int column) const;
  // The bytes the cell beginning at `at` takes, and its text.
  std::size_t EncodedSize(std::size_t at) const;
  std::string_view TextAt(std::size_t at) const;
  void SetStoredCell(int row, int column, std::string_view text);
  static std::size_t EncodedLength(std::string_view text);
  // Writes the cell at `at`, which has room for the text as it is; returns the bytes written.
  static std::size_t WriteEncoded(char* at, std::string_view text);

  std::vector<char> bytes_;
  std::vector<std::size_t> rowStarts_;
  std::array<std::string, kColumns> openRow_;
  bool hasOpenRow_ = false;
  mutable std::string unpacked_;  // the last packed cell read
};

}  // namespace depreciation
