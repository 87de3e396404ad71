// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of one complete schedule row as values, handed beside the texts written into its
// cells, so that front ends never parse an amount text again.
#pragma once

#include <cstdint>

#include "amount.h"

namespace depreciation {

struct RowFigures {
  std::int16_t year = 0;
  Amount broughtForward;
  std::int64_t days = 0;
  Amount depreciation;  // as read back from its cell: the figure shown
  Amount accumulate;
  Amount carriedForward;
};

}  // namespace depreciation
