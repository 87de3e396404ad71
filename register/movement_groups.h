// SPDX-License-Identifier: GPL-3.0-or-later
// The movement of a register's assets summed by group, the groups in the order in which each
// first appears, for the year-end report. Batches of assets are summed apart and merged in the
// order of the file.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "register/asset_movement.h"
#include "register/cents_sum.h"

namespace depreciation {

struct MovementRow {
  std::string group;
  Movement movement;
};

class MovementGroups {
 public:
  // A group seen, with or without figures (an asset that failed still shows its group).
  void Include(std::string_view group);
  void Add(std::string_view group, const Movement& movement);
  // `later`'s groups and figures after these, as if its assets had been added here in order.
  void Merge(const MovementGroups& later);

  // One row per group in order, then a row of the sums of all groups named `totalName`.
  // OverflowError, naming the group and the column, when a sum is beyond the range of amounts.
  std::vector<MovementRow> Rows(std::string_view totalName) const;
  // The row of the sums alone, for a report without groups: an error names the Total alone.
  MovementRow TotalRow(std::string_view totalName) const;

 private:
  using Sums = std::array<CentsSum, kMovementColumnCount>;
  Sums& SumsOf(std::string_view group);

  std::vector<std::string> names_;
  std::vector<Sums> sums_;
  std::unordered_map<std::string, std::size_t> positions_;
};

}  // namespace depreciation
