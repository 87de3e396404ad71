// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/movement_groups.h"

#include "schedule/errors.h"

namespace depreciation {

// Sums movements by group, holding names and sums in parallel vectors in order of first
// appearance, with a map from each name to its position in both. Include, Add and Merge reach a
// group through SumsOf, which creates it on first use; the reference it returns holds only until
// another group is added. Rows and TotalRow turn the sums into amounts.
MovementGroups::Sums& MovementGroups::SumsOf(std::string_view group) {
  // The position offered is the next free index; for a group already known it is ignored and the
  // stored one is used.
  const auto [found, added] = positions_.try_emplace(std::string(group), names_.size());
  if (added) {
    names_.emplace_back(group);
    sums_.emplace_back();
  }
  return sums_[found->second];
}

void MovementGroups::Include(std::string_view group) { SumsOf(group); }

void MovementGroups::Add(std::string_view group, const Movement& movement) {
  Sums& sums = SumsOf(group);
  for (std::size_t column = 0; column < kMovementColumnCount; ++column) {
    sums[column].Add(movement.Figures()[column]);
  }
}

void MovementGroups::Merge(const MovementGroups& later) {
  for (std::size_t group = 0; group < later.names_.size(); ++group) {
    Sums& sums = SumsOf(later.names_[group]);
    for (std::size_t column = 0; column < kMovementColumnCount; ++column) {
      sums[column].Add(later.sums_[group][column]);
    }
  }
}

namespace {

template <typename Sums>
Movement Totalled(const Sums& sums, const std::string& where) {
  Movement movement;
  for (std::size_t column = 0; column < kMovementColumnCount; ++column) {
    movement.Figures()[column] =
        sums[column].Total(where + ", " + std::string(kMovementHeadings[column]));
  }
  return movement;
}

}  // namespace

std::vector<MovementRow> MovementGroups::Rows(std::string_view totalName) const {
  std::vector<MovementRow> rows;
  rows.reserve(names_.size() + 1);
  for (std::size_t group = 0; group < names_.size(); ++group) {
    rows.push_back({names_[group], Totalled(sums_[group], "group " + Quoted(names_[group]))});
  }
  rows.push_back(TotalRow(totalName));
  return rows;
}

MovementRow MovementGroups::TotalRow(std::string_view totalName) const {
  Sums total;
  for (const Sums& sums : sums_) {
    for (std::size_t column = 0; column < kMovementColumnCount; ++column) {
      // Adds up the groups' sums, not their totalled amounts, so Total is called here on the
      // combined figures alone.
      total[column].Add(sums[column]);
    }
  }
  return {std::string(totalName), Totalled(total, std::string(totalName))};
}

}  // namespace depreciation
