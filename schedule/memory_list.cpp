// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/memory_list.h"

#include "schedule/errors.h"
#include "schedule/int16_conversions.h"

namespace depreciation {

// The rows' storage is kept for the next run.
void MemoryList::Clear() {
  // All three are emptied together because the sizes of figures_ and workings_ give the next
  // position that RowCompleted and RowWorked accept; leftovers would put row 1 of the next run out
  // of turn.
  rows_.clear();
  figures_.clear();
  workings_.clear();
}

void MemoryList::Reserve(int rowCount) {
  // A negative count cast to size_t would become a huge request, so only a positive hint is used.
  if (rowCount > 0) {
    rows_.reserve(static_cast<std::size_t>(rowCount));
    figures_.reserve(static_cast<std::size_t>(rowCount));
  }
}

void MemoryList::RowCompleted(int position, const RowFigures& figures) {
  // Figures are found by position alone, so they must arrive in row order: with 2 rows complete,
  // only position 3 is taken, and only once Add has made that row.
  if (position != CompletedCount() + 1 || position > Count()) {
    throw ControlError("Schedule list: row " + DecimalText(position) + " completed out of turn (" +
                       DecimalText(CompletedCount()) + " rows are complete)");
  }
  figures_.push_back(figures);
}

void MemoryList::RowWorked(int position, const RowWorking& working) {
  if (position != WorkedCount() + 1 || position > Count()) {
    throw ControlError("Schedule list: row " + DecimalText(position) + " worked out of turn (" +
                       DecimalText(WorkedCount()) + " rows have a working)");
  }
  // Room is made at the first working, so a run that records none takes no memory for them.
  if (workings_.empty()) workings_.reserve(rows_.capacity());
  workings_.push_back(working);
}

const RowWorking& MemoryList::Working(int position) const {
  if (position < 1 || position > WorkedCount()) throw NoSuchRowError(position, WorkedCount());
  return workings_[static_cast<std::size_t>(position - 1)];
}

const RowFigures& MemoryList::Figures(int position) const {
  if (position < 1 || position > CompletedCount()) throw NoSuchRowError(position, CompletedCount());
  return figures_[static_cast<std::size_t>(position - 1)];
}

// Growing the vector may move its rows, so a reference from Item must not be kept across this
// call.
void MemoryList::Add(std::int16_t year) { rows_.emplace_back(DecimalText(year)); }

const MemoryList::Row& MemoryList::RowAt(int position) const {
  if (position < 1 || position > Count()) throw NoSuchRowError(position, Count());
  return rows_[static_cast<std::size_t>(position - 1)];
}

// Casting const away is sound here because this member is not const, so the rows it reaches are
// not const either.
ListItem& MemoryList::Item(int position) { return const_cast<Row&>(RowAt(position)); }

const RowCells& MemoryList::Cells(int position) const { return RowAt(position).Cells(); }

std::string& MemoryList::Row::Cell(int index) {
  CheckSubItemIndex(index);
  // No shift by one is needed: cell 0 holds the Year, so sub-item 1 is cell 1.
  return cells_[static_cast<std::size_t>(index)];
}

std::string MemoryList::Row::SubItems(int index) { return Cell(index); }

void MemoryList::Row::SetSubItems(int index, const std::string& text) { Cell(index) = text; }

}  // namespace depreciation
