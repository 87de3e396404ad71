// SPDX-License-Identifier: GPL-3.0-or-later
// An asset's error as its register's reader wrote the cells: the texts that --decimal-comma
// rewrote quoted as the cells hold them, and a number with a decimal comma read without the
// option told of it.
#pragma once

#include <string>

#include "register/register_columns.h"
#include "schedule/errors.h"

namespace depreciation {

// `error`'s message for `asset`: each Value, LifeTime(Year) or Residual text that the decimal
// comma rewrote ("5.5") quoted as its cell's ("5,5"); for a text that is no number but is one
// with a decimal comma ("1.200,50"), that --decimal-comma reads it.
std::string AssetErrorMessage(const AssetRecord& asset, const ScheduleError& error);

}  // namespace depreciation
