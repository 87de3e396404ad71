// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule_output.h"

#include "schedule_rows.h"

namespace depreciation {

void WriteSchedule(const MemoryList& list, RowWriter& writer) {
  RowBatch rows(kScheduleColumns.size());
  for (int position = 1; position <= list.Count(); ++position) {
    FillScheduleRow(list, position, rows.AddRow());
  }
  writer.Begin();
  EncodedRows encoded;
  writer.Encode(rows, encoded);
  writer.Write(encoded);
  writer.Finish();
}

}  // namespace depreciation
