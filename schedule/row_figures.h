// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of one complete schedule row as values, handed beside the texts written into its
// cells, so that front ends never parse an amount text again; and, when a front end asks for it,
// how its Depreciation was reached, from which row_working.h writes the working of each figure.
#pragma once

#include <cstdint>

#include "schedule/amount.h"
#include "schedule/calendar_date.h"

namespace depreciation {

// The arithmetic of a row's charge, before the cap.
enum class ChargeForm : std::uint8_t {
  AnnualCharge,  // the rows between: value / life, or (value - residual) / life
  ByDays,        // annual × days held / days of the fiscal year
  ByMonths,      // annual × months held / 12
  Half,          // annual / 2
  Full,          // the annual charge itself
  Rest,          // the last row: B/F - residual
  Nothing,       // a disposal that charges nothing (full; half in the first row): .00
};

// What the calculation worked a row's Depreciation out from, as it did it.
struct RowWorking {
  ChargeForm form = ChargeForm::AnnualCharge;
  bool capped = false;    // the charge was larger than B/F - residual, and is that
  bool disposed = false;  // the row ends the schedule on `disposalDate`
  Date disposalDate{};
  std::int64_t numerator = 0;    // ByDays: the days held (the Day cell); ByMonths: the months
  std::int64_t denominator = 0;  // ByDays: the days of the fiscal year; ByMonths: 12
  std::int64_t life = 0;         // the life time in years
  Amount value;                  // the value the annual charge was worked out from
  Amount residual;               // the residual value: .00 by default
  Amount annual;                 // the annual charge
  Amount charge;                 // the charge before the cap
};

struct RowFigures {
  std::int16_t year = 0;
  Amount broughtForward;
  std::int64_t days = 0;
  Amount depreciation;  // as read back from its cell: the figure shown
  Amount accumulate;
  Amount carriedForward;
};

}  // namespace depreciation
