// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/output_columns.h"

namespace depreciation {

// Puts the optional columns outside the schedule's fixed ones, which keep their order and move
// along by one when the asset's name leads.
std::vector<Column> ScheduleOutputColumns(bool withAsset, bool withWorking) {
  std::vector<Column> columns;
  if (withAsset) columns.push_back(kAssetColumn);
  columns.insert(columns.end(), kScheduleColumns.begin(), kScheduleColumns.end());
  if (withWorking) columns.push_back(kWorkingColumn);
  return columns;
}

}  // namespace depreciation
