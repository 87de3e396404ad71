// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule_rules.h"

#include "errors.h"
#include "int16_conversions.h"

namespace depreciation {
namespace {

// `amount` lies between `low` and `high` (in either order), both included.
bool Between(Amount amount, Amount low, Amount high) {
  // With a negative value the ends swap: for low .00 and high -500.00, an amount of -200.00 passes
  // the second test.
  return low <= high ? low <= amount && amount <= high : high <= amount && amount <= low;
}

}  // namespace

// Walks the rows once, each checked against the Accumulate and C/F carried from the row before,
// and returns at the first failure; the totals are judged only once every row has passed.
std::string BrokenRule(const MemoryList& list, const ScheduleExpectation& expected) {
  if (list.Count() == 0) return "the schedule has no row";
  if (list.CompletedCount() != list.Count()) return "not every row was completed";
  // Both carried amounts start at .00, so the first row's Accumulate must equal its own
  // Depreciation.
  Amount previousAccumulate;
  Amount carriedForward;
  std::int64_t days = 0;
  for (int position = 1; position <= list.Count(); ++position) {
    const RowCells& row = list.Cells(position);
    const RowFigures& figures = list.Figures(position);
    const auto broken = [&](const std::string& rule) {
      return "row " + DecimalText(position) + " (" + row[0] + "): " + rule;
    };
    // A cell that cannot be read as an amount throws; the catch below turns that into a broken
    // rule naming this row.
    try {
      const Amount broughtForward = ReadAmount(row[kBroughtForward], "B/F");
      const Amount charge = ReadAmount(row[kDepreciation], "Depreciation");
      const Amount accumulate = ReadAmount(row[kAccumulate], "Accumulate");
      if (position == 1 && broughtForward != expected.value) return broken("B/F is not the value");
      if (position > 1) {
        // The previous year cell has already matched its figures, so it converts cleanly: after
        // 2023 this cell must read 2024.
        if (row[0] != DecimalText(std::stoll(list.Cells(position - 1)[0]) + 1)) {
          return broken("the year does not follow the previous one");
        }
        if (broughtForward != carriedForward) return broken("B/F is not the previous C/F");
      }
      // With a value of 1000.00 and 200.00 charged in each row, the second row reads B/F 800.00,
      // Accumulate 400.00 and C/F 600.00.
      if (accumulate != previousAccumulate + charge) {
        return broken("Accumulate is not the previous one plus the Depreciation");
      }
      carriedForward = ReadAmount(row[kCarriedForward], "C/F");
      if (carriedForward != broughtForward - charge) {
        return broken("C/F is not B/F less the Depreciation");
      }
      if (!Between(carriedForward, expected.residual, expected.value)) {
        return broken("C/F crosses the residual or the value");
      }
      // Year and Day are compared as texts, so a stray blank or leading zero fails, while the
      // money is compared as amounts.
      if (row[0] != DecimalText(figures.year) || row[kDay] != DecimalText(figures.days) ||
          broughtForward != figures.broughtForward || charge != figures.depreciation ||
          accumulate != figures.accumulate || carriedForward != figures.carriedForward) {
        return broken("the figures handed to the list are not those its cells show");
      }
      // Summing the figures equals summing the Day cells, because the two were just found to
      // agree.
      days += figures.days;
      previousAccumulate = accumulate;
    } catch (const std::exception& error) {
      return broken(error.what());
    }
  }
  if (!expected.disposed) {
    if (carriedForward != expected.residual) return "the last C/F is not the residual";
    if (previousAccumulate != expected.value - expected.residual) {
      return "the last Accumulate is not the value less the residual";
    }
  } else if (carriedForward != expected.value - previousAccumulate) {
    return "the last C/F is not the book value at disposal";
  }
  // The end day is not counted: from 01/01/2024 to 01/01/2025 the column must total 366.
  if (expected.purchaseDate && days != DateDiffDays(*expected.purchaseDate, expected.end)) {
    return "the Day column adds up to " + DecimalText(days) + ", not to the " +
           DecimalText(DateDiffDays(*expected.purchaseDate, expected.end)) +
           " days from the purchase to " + DateText(expected.end);
  }
  return {};
}

std::string BrokenRule(const MemoryList& list, Amount value) {
  // No purchase date is set, so the Day column's total goes unchecked here.
  ScheduleExpectation expected;
  expected.value = value;
  return BrokenRule(list, expected);
}

}  // namespace depreciation
