// SPDX-License-Identifier: GPL-3.0-or-later
// The fiscal year a report or journal covers: its label (the calendar year in which it ends) and
// its first and last days.
#pragma once

#include <chrono>

#include "schedule/calculation_rules.h"
#include "schedule/calendar_date.h"

namespace depreciation {

struct FiscalYear {
  int label = 0;
  Date first;
  Date last;

  bool Holds(const Date& date) const { return first <= date && date <= last; }
};

// The fiscal year labelled `label` that ends on `yearEnd` (the last day of a month): it runs from
// the day after `yearEnd` in label - 1 to `yearEnd` in label. With 31 December, the calendar year.
FiscalYear FiscalYearLabelled(int label,
                              std::chrono::month_day yearEnd = std::chrono::December / 31);

// The fiscal year labelled `label` under the calculation's year end.
inline FiscalYear FiscalYearLabelled(int label, YearEnd yearEnd) {
  return FiscalYearLabelled(label,
                            std::chrono::month{yearEnd.Month()} / std::chrono::day{yearEnd.Day()});
}

}  // namespace depreciation
