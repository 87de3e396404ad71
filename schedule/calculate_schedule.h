// SPDX-License-Identifier: GPL-3.0-or-later
// The straight-line depreciation schedule of one asset, one row per calendar year.
#pragma once

#include "list_items.h"

namespace depreciation {

// Empties `list`, then reads the purchase date, value and life time from `fields` and appends
// one row per year from the year of purchase to the year the life time ends. The first year is
// charged pro rata by days, the years between the annual charge, the last year the remaining
// balance; no charge takes the balance past zero. All amounts are exact cents.
//
// The list is working memory: the day count and the charges are read back from their cells, so
// that the figures added up are exactly the figures shown.
//
// Raises the error kinds of errors.h; the rows written before the failing step stay in the list.
void CalculateSchedule(InputFields& fields, ListItems& list);

}  // namespace depreciation
