// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule_output.h"

#include "text_table.h"

namespace depreciation {
namespace {

// Room for a row of the widest cells, so that the text grows once.
constexpr std::size_t kRowBytesGuess = 72;

}  // namespace

std::string ScheduleTable(const MemoryList& list) {
  TableColumns columns(kCellCount, 1);
  columns.Fit(kColumnHeadings);
  for (int position = 1; position <= list.Count(); ++position) columns.Fit(list.Cells(position));
  std::string text;
  text.reserve(kRowBytesGuess * static_cast<std::size_t>(list.Count() + 1));
  columns.AppendLine(text, kColumnHeadings);
  for (int position = 1; position <= list.Count(); ++position) {
    columns.AppendLine(text, list.Cells(position));
  }
  return text;
}

std::string ScheduleCsv(const MemoryList& list) {
  std::string text;
  text.reserve(kRowBytesGuess * static_cast<std::size_t>(list.Count() + 1));
  AppendCsvLine(text, kColumnHeadings);
  for (int position = 1; position <= list.Count(); ++position) {
    AppendCsvLine(text, list.Cells(position));
  }
  return text;
}

}  // namespace depreciation
