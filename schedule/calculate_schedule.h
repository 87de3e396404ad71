// SPDX-License-Identifier: GPL-3.0-or-later
// The straight-line depreciation schedule of one asset, one row per fiscal year.
#pragma once

#include "schedule/calculation_rules.h"
#include "schedule/list_items.h"

namespace depreciation {

// Empties `list`, then reads the purchase date, value and life time from `fields` and appends
// one row per fiscal year from the year of purchase to the year the life time ends. The first
// year is charged by the rules' convention (by default pro rata by days), the years between the
// annual charge, the last year the remaining balance down to the residual value; no charge takes
// the balance past the residual. A disposal before the end of the life ends the schedule with the
// row of its fiscal year. All amounts are exact cents. Without rules, the default ones: calendar
// years, the first year by days, no residual value and no disposal.
//
// The list is working memory: the day count and the charges are read back from their cells, so
// that the figures added up are exactly the figures shown. Each row's figures, and how its
// charge was worked out, are handed to the list once the row is complete.
//
// The rules' residual and disposal texts are read after the three fields, so that every error
// of the fields comes first; an error of theirs comes before any row.
//
// Raises the error kinds of errors.h; the rows written before the failing step stay in the list.
void CalculateSchedule(InputFields& fields, ListItems& list);
void CalculateSchedule(InputFields& fields, ListItems& list, const CalculationRules& rules);

}  // namespace depreciation
