// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/journal_run.h"

#include <memory>
#include <string>
#include <vector>

#include "schedule/errors.h"
#include "schedule/int16_conversions.h"
#include "schedule/text_scan.h"

namespace depreciation {
namespace {

struct JournalSums final : BatchSums {
  JournalGroups groups;
  std::string disposals;  // the entries of the assets disposed of, written after the groups'
};

class JournalJob final : public AssetJob {
 public:
  JournalJob(const RegisterSettings& settings, const FiscalYear& year, const JournalWriter& writer,
             const JournalAccounts& defaults, const DisposalAccounts& disposalDefaults,
             const Output& out)
      : grouped_(settings.reading.columns.groupHeading.has_value()),
        year_(year),
        writer_(writer),
        defaults_(defaults),
        disposalDefaults_(disposalDefaults),
        out_(out) {}

  void Begin(const RegisterRecords& records) override {
    groupHeading_ = records.Columns().GroupHeading();
    place_ = records.Place();
    if (!grouped_ && !writer_.Preamble().empty()) {
      out_.Write(writer_.Preamble());
    }
  }

  void WorkOut(const std::vector<AssetRecord>& assets, const BatchSettings& batch, MemoryList& list,
               RowBatch& /*rows*/, BatchResult& result, const PartReady& ready) const override {
    auto sums = std::make_unique<JournalSums>();
    CalculationRules rules = BatchRules(batch);
    for (const AssetRecord& asset : assets) {
      Entry(asset, batch, rules, list, *sums, result);
      if (result.bytes >= kPartBytes) {
        ready(result);
        result.bytes = 0;
      }
    }
    if (grouped_) result.sums = std::move(sums);
  }

  // The entries' text, without a group.
  void Write(EncodedRows& encoded) override {
    if (!encoded.bytes.empty()) out_.Write(encoded.bytes);
  }

  bool WritesScheduleRows() const override { return false; }

  void Take(const YearTotals& /*totals*/, BatchSums* sums) override {
    if (sums == nullptr) return;
    auto& journal = static_cast<JournalSums&>(*sums);
    groups_.Merge(journal.groups);
    disposals_ += journal.disposals;
  }

  // With a group, the groups' entries, each group's name checked before any is written.
  void WriteGroups() const {
    std::string text(writer_.Preamble());
    for (const auto& [group, entry] : groups_.Entries(year_)) {
      try {
        writer_.CheckName(group, groupHeading_);
      } catch (const ScheduleError& error) {
        throw ConversionError(place_ + ": group " + Quoted(group) + ": " + error.what());
      }
      writer_.Append(text, entry);
    }
    text += disposals_;
    out_.Write(text);
  }

 private:
  static constexpr std::string_view kAssetColumnHeading = "Asset";

  // The asset's entry into the part's text, or its charge into its group's.
  void Entry(const AssetRecord& asset, const BatchSettings& batch, CalculationRules& rules,
             MemoryList& list, JournalSums& sums, BatchResult& result) const {
    AssetFacts facts;
    if (!WorkOutAsset(asset, batch, rules, list, result, &facts)) {
      if (grouped_) sums.groups.Include(asset.group);
      return;
    }
    const Amount charge = ChargeOf(list);
    if (facts.disposal && year_.Holds(*facts.disposal)) {
      DisposalEntries(asset, batch, list, facts, charge,
                      grouped_ ? sums.disposals : result.encoded.bytes, result,
                      grouped_ ? &sums.groups : nullptr);
      return;
    }
    // Without a group, only an asset with an entry needs a name and accounts the format takes.
    if (!grouped_ && charge == Amount()) return;
    JournalAccounts accounts;
    try {
      accounts = AccountsOf(asset);
      if (!grouped_) writer_.CheckName(asset.name, kAssetColumnHeading);
    } catch (const ScheduleError& error) {
      ReportAssetFailure(asset, batch, error, result);
      if (grouped_) sums.groups.Include(asset.group);
      return;
    }
    if (grouped_) {
      sums.groups.Add(asset.group, accounts, charge,
                      "asset " + Quoted(asset.name) + " (line " + DecimalText(asset.line) + ")");
    } else if (const auto entry = DepreciationEntry(year_, asset.name, accounts, charge)) {
      const std::size_t before = result.encoded.bytes.size();
      writer_.Append(result.encoded.bytes, *entry);
      result.bytes += result.encoded.bytes.size() - before;
    }
  }

  // An asset disposed of in the year, in entries of its own on the disposal's date: its charge
  // for the year, then the disposal, into `text`: the part's, or with a group the batch's
  // disposals', the asset counted in its group (`groups`) with no charge.
  void DisposalEntries(const AssetRecord& asset, const BatchSettings& batch, const MemoryList& list,
                       const AssetFacts& facts, Amount charge, std::string& text,
                       BatchResult& result, JournalGroups* groups) const {
    const std::size_t before = text.size();
    try {
      const JournalAccounts accounts = AccountsOf(asset);
      const DisposalAccounts disposalAccounts = DisposalAccountsOf(asset);
      writer_.CheckName(asset.name, kAssetColumnHeading);
      // Still one of its group's assets, charging it nothing: the groups keep their order and
      // their check of the accounts.
      if (groups != nullptr) {
        groups->Add(asset.group, accounts, Amount(),
                    "asset " + Quoted(asset.name) + " (line " + DecimalText(asset.line) + ")");
      }
      const Movement movement = AssetMovement(list, HoldingOf(facts), year_);
      std::string entries;
      if (auto entry = DepreciationEntry(year_, asset.name, accounts, charge)) {
        entry->date = *facts.disposal;
        writer_.Append(entries, *entry);
      }
      const Disposal disposal{*facts.disposal, movement[MovementColumn::Disposals],
                              movement[MovementColumn::OnDisposals],
                              facts.proceeds.value_or(Amount())};
      if (const auto entry =
              DisposalEntry(asset.name, disposal, accounts.accumulated, disposalAccounts)) {
        writer_.AppendCompound(entries, *entry);
      }
      text += entries;
    } catch (const ScheduleError& error) {
      text.resize(before);
      ReportAssetFailure(asset, batch, error, result);
      if (groups != nullptr) groups->Include(asset.group);
      return;
    }
    result.bytes += text.size() - before;
  }

  // The asset's disposal accounts, each checked; an empty cell takes the default.
  DisposalAccounts DisposalAccountsOf(const AssetRecord& asset) const {
    DisposalAccounts accounts = disposalDefaults_;
    const std::string_view assetAccount = TrimBlanks(asset.assetAccount);
    const std::string_view proceeds = TrimBlanks(asset.proceedsAccount);
    if (!assetAccount.empty()) {
      writer_.CheckAccount(assetAccount, kAssetAccountHeading);
      accounts.asset = assetAccount;
    }
    if (!proceeds.empty()) {
      writer_.CheckAccount(proceeds, kProceedsAccountHeading);
      accounts.proceeds = proceeds;
    }
    return accounts;
  }

  Amount ChargeOf(const MemoryList& list) const {
    for (int position = 1; position <= list.CompletedCount(); ++position) {
      const RowFigures& row = list.Figures(position);
      if (row.year == year_.label) return row.depreciation;
    }
    return {};
  }

  // The asset's accounts, each checked; an empty cell takes the default.
  JournalAccounts AccountsOf(const AssetRecord& asset) const {
    JournalAccounts accounts = defaults_;
    const std::string_view expense = TrimBlanks(asset.expenseAccount);
    const std::string_view accumulated = TrimBlanks(asset.accumulatedAccount);
    if (!expense.empty()) {
      writer_.CheckAccount(expense, kExpenseAccountHeading);
      accounts.expense = expense;
    }
    if (!accumulated.empty()) {
      writer_.CheckAccount(accumulated, kAccumulatedAccountHeading);
      accounts.accumulated = accumulated;
    }
    return accounts;
  }

  const bool grouped_;
  const FiscalYear& year_;
  const JournalWriter& writer_;
  const JournalAccounts& defaults_;
  const DisposalAccounts& disposalDefaults_;
  const Output& out_;
  std::string groupHeading_;
  std::string place_;
  JournalGroups groups_;
  std::string disposals_;
};

}  // namespace

RegisterSummary RunJournal(ByteSource& input, const RegisterSettings& settings,
                           const FiscalYear& year, const JournalWriter& writer,
                           const JournalAccounts& defaults,
                           const DisposalAccounts& disposalDefaults, const Output& out,
                           const Output& errors) {
  // The year's entries: an asset whose figures of the year are the earlier books' fails.
  RegisterSettings inYear = settings;
  inYear.batch.year = year.label;
  JournalJob job(inYear, year, writer, defaults, disposalDefaults, out);
  RegisterSummary summary = RunAssets(input, inYear, job, errors);
  if (settings.reading.columns.groupHeading) job.WriteGroups();
  return summary;
}

}  // namespace depreciation
