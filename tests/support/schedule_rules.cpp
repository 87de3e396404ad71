// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule_rules.h"

#include "errors.h"
#include "int16_conversions.h"

namespace depreciation {

std::string BrokenRule(const MemoryList& list, Amount value) {
  if (list.Count() == 0) return "the schedule has no row";
  Amount previousAccumulate;
  Amount carriedForward;
  for (int position = 1; position <= list.Count(); ++position) {
    const RowCells& row = list.Cells(position);
    const auto broken = [&](const std::string& rule) {
      return "row " + DecimalText(position) + " (" + row[0] + "): " + rule;
    };
    try {
      const Amount broughtForward = ReadAmount(row[kBroughtForward], "B/F");
      const Amount charge = ReadAmount(row[kDepreciation], "Depreciation");
      const Amount accumulate = ReadAmount(row[kAccumulate], "Accumulate");
      if (position == 1 && broughtForward != value) return broken("B/F is not the value");
      if (position > 1) {
        if (row[0] != DecimalText(std::stoll(list.Cells(position - 1)[0]) + 1)) {
          return broken("the year does not follow the previous one");
        }
        if (broughtForward != carriedForward) return broken("B/F is not the previous C/F");
      }
      if (accumulate != previousAccumulate + charge) {
        return broken("Accumulate is not the previous one plus the Depreciation");
      }
      carriedForward = ReadAmount(row[kCarriedForward], "C/F");
      if (carriedForward != broughtForward - charge) {
        return broken("C/F is not B/F less the Depreciation");
      }
      if (carriedForward != Amount() && carriedForward.IsNegative() != value.IsNegative()) {
        return broken("C/F has the opposite sign to the value");
      }
      previousAccumulate = accumulate;
      if (position > list.CompletedCount()) return broken("its figures were never handed over");
      const RowFigures& figures = list.Figures(position);
      if (DecimalText(figures.year) != row[0] || FormatAmount(figures.broughtForward) != row[1] ||
          DecimalText(figures.days) != row[kDay] ||
          FormatAmount(figures.depreciation) != row[kDepreciation] ||
          FormatAmount(figures.accumulate) != row[kAccumulate] ||
          FormatAmount(figures.carriedForward) != row[kCarriedForward]) {
        return broken("its figures are not the ones its cells show");
      }
    } catch (const std::exception& error) {
      return broken(error.what());
    }
  }
  if (carriedForward != Amount()) return "the last C/F is not .00";
  if (previousAccumulate != value) return "the last Accumulate is not the value";
  return {};
}

}  // namespace depreciation
