// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/asset_movement.h"

namespace depreciation {

// Reads the schedule once for three figures, the accumulated depreciation before the year, the
// year's charge and the last accumulated figure, then fills the columns from them and the asset's
// dates. Carried-forward columns are computed from columns already set, so the order of the
// assignments matters. Columns that do not apply stay zero.
Movement AssetMovement(const MemoryList& schedule, const AssetHolding& asset,
                       const FiscalYear& year) {
  using enum MovementColumn;
  // A disposal on the first day of the year is not before it, so the asset still counts as brought
  // forward.
  const bool disposedBefore = asset.disposal && *asset.disposal < year.first;
  const bool disposedDuring = asset.disposal && year.Holds(*asset.disposal);
  const bool heldAtStart = asset.purchase < year.first && !disposedBefore;

  Amount accumulatedBefore = asset.openingAccumulated;
  Amount charge;
  Amount accumulatedAtLast = asset.openingAccumulated;
  for (int position = 1; position <= schedule.CompletedCount(); ++position) {
    const RowFigures& row = schedule.Figures(position);
    // Each earlier row overwrites the one before, so this relies on rows in ascending years.
    if (row.year < year.label) accumulatedBefore = row.accumulate;
    if (row.year == year.label) charge = row.depreciation;
    accumulatedAtLast = row.accumulate;
  }

  Movement movement;
  movement[CostBroughtForward] = heldAtStart ? asset.value : Amount();
  movement[Additions] = year.Holds(asset.purchase) ? asset.value : Amount();
  movement[Disposals] = disposedDuring ? asset.value : Amount();
  movement[CostCarriedForward] =
      movement[CostBroughtForward] + movement[Additions] - movement[Disposals];
  movement[DepreciationBroughtForward] = heldAtStart ? accumulatedBefore : Amount();
  movement[Charge] = charge;
  movement[OnDisposals] = disposedDuring ? accumulatedAtLast : Amount();
  movement[DepreciationCarriedForward] =
      movement[DepreciationBroughtForward] + movement[Charge] - movement[OnDisposals];
  movement[BookValueBroughtForward] =
      movement[CostBroughtForward] - movement[DepreciationBroughtForward];
  movement[BookValueCarriedForward] =
      movement[CostCarriedForward] - movement[DepreciationCarriedForward];
  if (disposedDuring) {
    movement[Proceeds] = asset.proceeds;
    // Cost 1,000 with 600 accumulated leaves a book value of 400; proceeds of 450 give a gain of
    // 50.
    movement[GainOrLoss] = asset.proceeds - (movement[Disposals] - movement[OnDisposals]);
  }
  return movement;
}

}  // namespace depreciation
