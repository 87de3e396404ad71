// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of the command line's schedule outputs: a register's begin with the asset's name,
// then come the schedule's own, and with --explain each row's working last.
#pragma once

#include <vector>

#include "schedule/schedule_columns.h"

namespace depreciation {

inline constexpr Column kAssetColumn{"Asset", CellKind::Text, true};
// How the row's Depreciation was reached (DepreciationWorking).
inline constexpr Column kWorkingColumn{"Working", CellKind::Text, true, 80};

// What a printed schedule's pages say at the top; a register's adds its file's name.
inline constexpr std::string_view kSchedulePageHeader = "Depreciation schedule";

// The schedule's columns, after the Asset column for a register, before the Working column when
// it is asked for.
std::vector<Column> ScheduleOutputColumns(bool withAsset, bool withWorking = false);

}  // namespace depreciation
