// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/list_items.h"

#include "schedule/int16_conversions.h"

namespace depreciation {

void CheckSubItemIndex(int index) {
  // Index 0 is refused too: a row's own text, the Year, is set by Add and is not a sub-item.
  if (index < kBroughtForward || index > kCarriedForward) {
    throw ControlError("Schedule list: there is no sub-item " + DecimalText(index) +
                       " (they run from 1 to 5)");
  }
}

// Returned, not thrown, so each caller writes the throw itself.
ControlError NoSuchRowError(int position, int rowCount) {
  return ControlError("Schedule list: there is no row " + DecimalText(position) + " (it has " +
                      DecimalText(rowCount) + ")");
}

}  // namespace depreciation
