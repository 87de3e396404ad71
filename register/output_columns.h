// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of the command line's schedule outputs: a register's begin with the asset's name,
// then come the schedule's own.
#pragma once

#include <vector>

#include "schedule_columns.h"

namespace depreciation {

inline constexpr Column kAssetColumn{"Asset", CellKind::Text, true};

// The schedule's columns, after the Asset column for a register.
std::vector<Column> ScheduleOutputColumns(bool withAsset);

}  // namespace depreciation
