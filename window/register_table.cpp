// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/register_table.h"

#include <algorithm>

namespace depreciation {
namespace {

// Holds the register's rows by id rather than by place, and writes them back as CSV. Records read
// are packed into shared arrays that only grow; the first edit of a row copies its cells into
// edited_, which is looked up before the packed cells. Inserting and removing shift places in
// order_, so the other rows keep their ids. Records must be appended before the first row is
// inserted, because a read record's id is also its index in storedStarts_ and lines_.
void AppendField(std::string& out, std::string_view cell, char separator) {
  if (cell.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string_view::npos) {
    out += cell;
    return;
  }
  out += '"';
  for (const char c : cell) {
    // A quote within a quoted field is doubled, so 5" is written as "5""".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

void RegisterTable::AppendRead(long line, const std::vector<std::string>& cells) {
  // There is one start more than there are records, so the next entry marks a record's end.
  // Records `ab`,`c` and then `d` give cellEnds_ 2, 3, 4 and storedStarts_ 0, 2, 3.
  if (storedStarts_.empty()) storedStarts_.push_back(0);
  for (const std::string& cell : cells) {
    bytes_ += cell;
    cellEnds_.push_back(bytes_.size());
  }
  storedStarts_.push_back(cellEnds_.size());
  lines_.push_back(line);
  order_.push_back(nextId_++);
}

// The view points into edited_ or bytes_, so copy it before the row is changed or a record is
// appended.
std::string_view RegisterTable::Cell(int row, int column) const {
  const RowId id = order_.at(static_cast<std::size_t>(row));
  if (const auto edited = edited_.find(id); edited != edited_.end()) {
    const auto& cells = edited->second;
    return static_cast<std::size_t>(column) < cells.size() ? cells[column] : std::string_view{};
  }
  const std::uint64_t first = storedStarts_[id];
  const std::uint64_t cell = first + static_cast<std::uint64_t>(column);
  if (cell >= storedStarts_[id + 1]) return {};
  // A cell begins where the one before it ends, even when that one belongs to the previous record.
  const std::uint64_t begin = cell == 0 ? 0 : cellEnds_[cell - 1];
  return std::string_view(bytes_).substr(begin, cellEnds_[cell] - begin);
}

std::vector<std::string> RegisterTable::RowCells(int row) const {
  std::vector<std::string> cells;
  const RowId id = order_.at(static_cast<std::size_t>(row));
  if (const auto edited = edited_.find(id); edited != edited_.end()) return edited->second;
  const std::size_t count = storedStarts_[id + 1] - storedStarts_[id];
  for (std::size_t column = 0; column < count; ++column) {
    cells.emplace_back(Cell(row, static_cast<int>(column)));
  }
  return cells;
}

std::size_t RegisterTable::CellCount(int row) const {
  const RowId id = order_.at(static_cast<std::size_t>(row));
  if (const auto edited = edited_.find(id); edited != edited_.end()) return edited->second.size();
  return storedStarts_[id + 1] - storedStarts_[id];
}

long RegisterTable::Line(int row) const {
  const RowId id = order_.at(static_cast<std::size_t>(row));
  // Inserted rows have ids past those of the records read, and so no entry in lines_.
  return id < lines_.size() ? lines_[id] : 0;
}

void RegisterTable::SetCell(int row, int column, std::string text) {
  std::vector<std::string> cells = RowCells(row);
  // Writing past the row's end fills the gap with empty cells: column 4 of a two-cell row makes it
  // five cells long.
  if (cells.size() <= static_cast<std::size_t>(column)) cells.resize(column + 1);
  cells[column] = std::move(text);
  edited_[order_.at(static_cast<std::size_t>(row))] = std::move(cells);
}

void RegisterTable::InsertRow(int row, std::vector<std::string> cells) {
  const RowId id = nextId_++;
  edited_[id] = std::move(cells);
  order_.insert(order_.begin() + row, id);
}

std::vector<std::string> RegisterTable::RemoveRow(int row) {
  // Taken before the erase, since an edited row's cells live in edited_. The packed bytes of a
  // read record stay, or the offsets of later records would no longer fit.
  std::vector<std::string> cells = RowCells(row);
  const RowId id = order_.at(static_cast<std::size_t>(row));
  edited_.erase(id);
  order_.erase(order_.begin() + row);
  return cells;
}

std::string RegisterTable::Csv(char separator) const {
  std::string out;
  const auto line = [&](const auto& cellAt, std::size_t count) {
    for (std::size_t column = 0; column < count; ++column) {
      if (column > 0) out += separator;
      AppendField(out, cellAt(column), separator);
    }
    out += '\n';
  };
  line([&](std::size_t column) { return std::string_view(headings_[column]); }, headings_.size());
  // A row shorter than the headings is padded: cells a and b under three headings give `a,b,`.
  for (int row = 0; row < RowCount(); ++row) {
    // Cells beyond the headings are written back as they were read.
    line([&](std::size_t column) { return Cell(row, static_cast<int>(column)); },
         std::max(headings_.size(), CellCount(row)));
  }
  return out;
}

}  // namespace depreciation
