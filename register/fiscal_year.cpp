// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/fiscal_year.h"

namespace depreciation {

// Gets a fiscal year's first day by adding one to a day count, so a year end of 30 June 2023 rolls
// over to 1 July 2023.
FiscalYear FiscalYearLabelled(int label, std::chrono::month_day yearEnd) {
  using std::chrono::sys_days;
  const Date previousEnd{std::chrono::year{label - 1}, yearEnd.month(), yearEnd.day()};
  return {label, Date{sys_days{previousEnd} + std::chrono::days{1}},
          Date{std::chrono::year{label}, yearEnd.month(), yearEnd.day()}};
}

}  // namespace depreciation
