// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/schedule_output.h"

#include <algorithm>

#include "register/schedule_rows.h"

namespace depreciation {
namespace {

// A few pages of text a batch, so that a long schedule is never held twice.
constexpr int kRowsPerBatch = 512;

}  // namespace

void WriteSchedule(const MemoryList& list, RowWriter& writer, bool withWorking) {
  writer.Begin();
  RowBatch rows(kScheduleColumns.size() + (withWorking ? 1 : 0));
  rows.Reserve(kRowsPerBatch, 0);
  EncodedRows encoded;
  for (int first = 1; first <= list.Count(); first += kRowsPerBatch) {
    const int last = std::min(list.Count(), first + kRowsPerBatch - 1);
    for (int position = first; position <= last; ++position) {
      AddScheduleCells(list, position, rows, CellTexts::Borrowed);
      if (withWorking) AddWorkingCell(list, position, rows);
    }
    writer.Encode(rows, encoded);
    writer.Write(encoded);
    rows.Clear();
    encoded.bytes.clear();
    encoded.rows.Clear();
  }
  writer.Finish();
}

}  // namespace depreciation
