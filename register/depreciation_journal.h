// SPDX-License-Identifier: GPL-3.0-or-later
// The year's depreciation as journal entries: one per asset with a charge, or one per group of
// assets with the group's charges summed, dated the last day of the fiscal year.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "journal/journal_entry.h"
#include "register/cents_sum.h"
#include "register/fiscal_year.h"
#include "schedule/amount.h"

namespace depreciation {

inline constexpr std::string_view kDefaultExpenseAccount = "Expenses:Depreciation";
inline constexpr std::string_view kDefaultAccumulatedAccount = "Assets:Accumulated-Depreciation";

// The accounts an asset's depreciation is posted to.
struct JournalAccounts {
  std::string expense = std::string(kDefaultExpenseAccount);
  std::string accumulated = std::string(kDefaultAccumulatedAccount);
  friend bool operator==(const JournalAccounts&, const JournalAccounts&) = default;
};

inline constexpr std::string_view kDefaultAssetAccount = "Assets:Fixed-Assets";
inline constexpr std::string_view kDefaultProceedsAccount = "Assets:Disposal-Proceeds";
inline constexpr std::string_view kDefaultGainLossAccount = "Income:Disposal-Gain-Loss";

// The accounts a disposal is posted to besides the accumulated depreciation's.
struct DisposalAccounts {
  std::string asset = std::string(kDefaultAssetAccount);
  std::string proceeds = std::string(kDefaultProceedsAccount);
  std::string gainLoss = std::string(kDefaultGainLossAccount);
};

// What an asset disposed of takes out of the books.
struct Disposal {
  Date date;
  Amount cost;         // the asset's value
  Amount accumulated;  // its depreciation to the disposal: the report's On Disposals
  Amount proceeds;
};

// "Disposal of Car", on the disposal's date: the accumulated-depreciation account debited with
// the accumulated depreciation, the proceeds account with the proceeds, the asset account
// credited with the cost and the gain or loss account with the gain (proceeds less the book value
// at disposal; a loss is debited); postings of zero left out. It balances to the cent. None when
// every posting is zero.
std::optional<CompoundEntry> DisposalEntry(std::string_view name, const Disposal& disposal,
                                           std::string_view accumulatedAccount,
                                           const DisposalAccounts& accounts);

// "Depreciation 2024: Car".
std::string DepreciationDescription(const FiscalYear& year, std::string_view name);

// The entry that posts `charge` for `name` on the last day of `year`: the expense account
// debited, the accumulated-depreciation account credited; for a negative charge the other way
// round, with its magnitude. None for a charge of zero.
std::optional<JournalEntry> DepreciationEntry(const FiscalYear& year, std::string_view name,
                                              const JournalAccounts& accounts, Amount charge);

// The charges of a register's assets summed by group, the groups in the order in which each
// first appears (an asset that failed places its group too, as in the report). Batches of assets
// are summed apart and merged in the order of the file.
class JournalGroups {
 public:
  // A group seen from an asset that failed: no charge, no accounts.
  void Include(std::string_view group);
  // An asset of `group` charged `charge` to `accounts`; `asset` names it in messages.
  void Add(std::string_view group, const JournalAccounts& accounts, Amount charge,
           std::string_view asset);
  // `later`'s assets after these, as if they had been added here in order.
  void Merge(const JournalGroups& later);

  // One entry per group whose charges do not sum to zero, in order. UsageError naming the first
  // group with assets of different accounts, and those assets; OverflowError naming the group
  // whose sum is beyond the range of amounts.
  struct GroupEntry {
    std::string group;
    JournalEntry entry;
  };
  std::vector<GroupEntry> Entries(const FiscalYear& year) const;

 private:
  struct Group {
    std::string name;
    std::optional<JournalAccounts> accounts;  // the first asset's that did not fail
    std::string firstAsset;
    CentsSum charge;
    // The first asset whose accounts are not the first asset's, and its accounts.
    std::optional<std::pair<std::string, JournalAccounts>> stranger;
  };
  Group& GroupOf(std::string_view name);

  std::vector<Group> groups_;
  std::unordered_map<std::string, std::size_t> positions_;
};

}  // namespace depreciation
