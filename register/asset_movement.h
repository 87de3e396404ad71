// SPDX-License-Identifier: GPL-3.0-or-later
// One asset's part in the fixed-asset movement of a fiscal year: its cost and its accumulated
// depreciation brought forward, what came in and went out during the year, and what is carried
// forward, worked out from the figures of its schedule.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "register/fiscal_year.h"
#include "schedule/amount.h"
#include "schedule/calendar_date.h"
#include "schedule/memory_list.h"

namespace depreciation {

// The columns of the movement, in the order a report shows them.
enum class MovementColumn : std::size_t {
  CostBroughtForward,
  Additions,
  Disposals,
  CostCarriedForward,
  DepreciationBroughtForward,
  Charge,
  OnDisposals,
  DepreciationCarriedForward,
  BookValueBroughtForward,
  BookValueCarriedForward,
  Proceeds,  // shown only for a register with a Proceeds column, as is the gain or loss
  GainOrLoss,
};
inline constexpr std::size_t kMovementColumnCount = 12;
// The columns every report shows: those before Proceeds.
inline constexpr std::size_t kMovementColumnsWithoutProceeds = 10;
inline constexpr std::array<std::string_view, kMovementColumnCount> kMovementHeadings{
    "Cost B/F",     "Additions",        "Disposals", "Cost C/F", "Depreciation B/F", "Charge",
    "On Disposals", "Depreciation C/F", "NBV B/F",   "NBV C/F",  "Proceeds",         "Gain/Loss"};

// The figures of one movement, indexed by MovementColumn.
class Movement {
 public:
  Amount& operator[](MovementColumn column) { return figures_[static_cast<std::size_t>(column)]; }
  Amount operator[](MovementColumn column) const {
    return figures_[static_cast<std::size_t>(column)];
  }
  const std::array<Amount, kMovementColumnCount>& Figures() const { return figures_; }
  std::array<Amount, kMovementColumnCount>& Figures() { return figures_; }
  friend bool operator==(const Movement&, const Movement&) = default;

 private:
  std::array<Amount, kMovementColumnCount> figures_{};
};

// What the movement needs to know of an asset besides its schedule.
struct AssetHolding {
  Date purchase;
  Amount value;  // as the schedule rounds it
  std::optional<Date> disposal;
  // Taken on part-depreciated: what the earlier books accumulated before the schedule's rows.
  Amount openingAccumulated;
  Amount proceeds;  // of the disposal
};

// The movement of an asset whose complete schedule is `schedule`, over `year` (S to E):
// - Cost B/F: the value, if bought before S and not disposed of before S;
// - Additions: the value, if bought in S..E; Disposals: the value, if disposed of in S..E;
// - Depreciation B/F: for an asset in Cost B/F, the Accumulate of its last row before the year
//   (the opening accumulated when there is none);
// - Charge: the Depreciation of the year's row, if it has one;
// - On Disposals: for an asset in Disposals, the Accumulate of its last row (likewise);
// - the carried-forward figures and both net book values from these;
// - Proceeds: for an asset in Disposals, its proceeds; Gain/Loss: those less the book value at
//   disposal, Disposals - On Disposals (above zero a gain).
// The schedule of an asset never depreciated has no rows.
Movement AssetMovement(const MemoryList& schedule, const AssetHolding& asset,
                       const FiscalYear& year);

}  // namespace depreciation
