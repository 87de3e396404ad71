// SPDX-License-Identifier: GPL-3.0-or-later
// The straight-line depreciation schedule of one asset, one row per calendar year.
#pragma once

#include "list_items.h"

namespace depreciation {

// Empties `list`, then reads the purchase date, value and life time from `fields` and appends
// one row per year from the year of purchase to the year the life time ends. The first year is
// charged pro rata by days, the years between the annual charge, the last year the remaining
// balance. The list is working memory: amounts are read back from it as formatted text.
//
// Raises the error kinds of errors.h; the rows written before the failing step stay in the list.
void CalculateSchedule(InputFields& fields, ListItems& list);

}  // namespace depreciation
