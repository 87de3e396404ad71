// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/depreciation_journal.h"

#include <algorithm>

#include "io/io_errors.h"
#include "schedule/errors.h"

namespace depreciation {
namespace {

// Turns charges and disposals into journal entries, for single assets or summed by group.
// JournalGroups collects charges through Add and Merge, with GroupOf keeping the vector of groups
// and the map of their positions in step. Entries then checks the accounts, totals each group and
// builds its entry with DepreciationEntry, the same function that serves a single charge.
std::string AccountsText(const JournalAccounts& accounts) {
  return Quoted(accounts.expense) + " and " + Quoted(accounts.accumulated);
}

}  // namespace

std::string DepreciationDescription(const FiscalYear& year, std::string_view name) {
  return "Depreciation " + std::to_string(year.label) + ": " + std::string(name);
}

std::optional<JournalEntry> DepreciationEntry(const FiscalYear& year, std::string_view name,
                                              const JournalAccounts& accounts, Amount charge) {
  if (charge == Amount()) return std::nullopt;
  // A charge of -50 debits the accumulated account and credits the expense account with 50, so the
  // entry's amount is never negative.
  const bool negative = charge.IsNegative();
  return JournalEntry{year.last, DepreciationDescription(year, name),
                      negative ? accounts.accumulated : accounts.expense,
                      negative ? accounts.expense : accounts.accumulated, Magnitude(charge)};
}

std::optional<CompoundEntry> DisposalEntry(std::string_view name, const Disposal& disposal,
                                           std::string_view accumulatedAccount,
                                           const DisposalAccounts& accounts) {
  // Cost 1,000, accumulated 600 and proceeds 450 give a gain of 50, and the postings 600 + 450 -
  // 1,000 - 50 sum to zero. With proceeds of 300 the gain is -100, which is posted as a debit of
  // 100.
  const Amount gain = disposal.proceeds - (disposal.cost - disposal.accumulated);
  CompoundEntry entry{disposal.date, "Disposal of " + std::string(name), {}};
  for (const auto& [account, amount] :
       {std::pair{std::string_view(accumulatedAccount), disposal.accumulated},
        std::pair{std::string_view(accounts.proceeds), disposal.proceeds},
        std::pair{std::string_view(accounts.asset), Amount() - disposal.cost},
        std::pair{std::string_view(accounts.gainLoss), Amount() - gain}}) {
    if (amount != Amount()) entry.postings.push_back({std::string(account), amount});
  }
  if (entry.postings.empty()) return std::nullopt;
  return entry;
}

JournalGroups::Group& JournalGroups::GroupOf(std::string_view name) {
  // The current size is the index the new group will get, and it is ignored when the name is
  // already known. The returned reference holds only until another group is added, as the vector
  // may then move its elements.
  const auto [found, added] = positions_.try_emplace(std::string(name), groups_.size());
  if (added) groups_.emplace_back().name = name;
  return groups_[found->second];
}

void JournalGroups::Include(std::string_view group) { GroupOf(group); }

void JournalGroups::Add(std::string_view group, const JournalAccounts& accounts, Amount charge,
                        std::string_view asset) {
  Group& found = GroupOf(group);
  found.charge.Add(charge);
  if (!found.accounts) {
    found.accounts = accounts;
    // Only the first asset and the first one that differs from it are remembered, which is all the
    // error in Entries needs.
    found.firstAsset = asset;
  } else if (!found.stranger && accounts != *found.accounts) {
    found.stranger.emplace(std::string(asset), accounts);
  }
}

void JournalGroups::Merge(const JournalGroups& later) {
  for (const Group& next : later.groups_) {
    Group& group = GroupOf(next.name);
    // The charge is added before the accounts are looked at, so the sum is complete even for a
    // group already known to be mixed.
    group.charge.Add(next.charge);
    if (!next.accounts || group.stranger) continue;
    if (!group.accounts) {
      group.accounts = next.accounts;
      group.firstAsset = next.firstAsset;
      group.stranger = next.stranger;
    } else if (*next.accounts != *group.accounts) {
      // The later batch's first asset already differs, so it comes before any stranger found in
      // that batch.
      group.stranger.emplace(next.firstAsset, *next.accounts);
    } else {
      // Both sides start from the same accounts, so an asset that differs in the later batch
      // differs here too; without one this stays empty.
      group.stranger = next.stranger;
    }
  }
}

std::vector<JournalGroups::GroupEntry> JournalGroups::Entries(const FiscalYear& year) const {
  std::vector<GroupEntry> entries;
  const auto mixed = std::find_if(groups_.begin(), groups_.end(),
                                  [](const Group& group) { return group.stranger.has_value(); });
  // Mixed accounts are looked for in all groups before any total is taken, so this error comes
  // ahead of an overflow in an earlier group.
  if (mixed != groups_.end()) {
    throw UsageError("group " + Quoted(mixed->name) +
                     " has assets of different accounts, so no one entry can post it: " +
                     mixed->firstAsset + " posts to " + AccountsText(*mixed->accounts) + ", " +
                     mixed->stranger->first + " to " + AccountsText(mixed->stranger->second));
  }
  for (const Group& group : groups_) {
    if (!group.accounts) continue;  // every asset of the group failed
    const Amount charge = group.charge.Total("group " + Quoted(group.name) + ", Charge");
    // Charges that cancel out, such as 50 and -50, total zero and give the group no entry.
    if (auto entry = DepreciationEntry(year, group.name, *group.accounts, charge)) {
      entries.push_back({group.name, std::move(*entry)});
    }
  }
  return entries;
}

}  // namespace depreciation
