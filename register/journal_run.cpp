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
};

class JournalJob final : public AssetJob {
 public:
  JournalJob(const RegisterSettings& settings, const FiscalYear& year, const JournalWriter& writer,
             const JournalAccounts& defaults, const Output& out)
      : grouped_(settings.reading.columns.groupHeading.has_value()),
        year_(year),
        writer_(writer),
        defaults_(defaults),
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
    if (sums != nullptr) groups_.Merge(static_cast<JournalSums&>(*sums).groups);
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
    out_.Write(text);
  }

 private:
  static constexpr std::string_view kAssetColumnHeading = "Asset";

  // The asset's entry into the part's text, or its charge into its group's.
  void Entry(const AssetRecord& asset, const BatchSettings& batch, CalculationRules& rules,
             MemoryList& list, JournalSums& sums, BatchResult& result) const {
    if (!WorkOutAsset(asset, batch, rules, list, result)) {
      if (grouped_) sums.groups.Include(asset.group);
      return;
    }
    const Amount charge = ChargeOf(list);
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
  const Output& out_;
  std::string groupHeading_;
  std::string place_;
  JournalGroups groups_;
};

}  // namespace

RegisterSummary RunJournal(ByteSource& input, const RegisterSettings& settings,
                           const FiscalYear& year, const JournalWriter& writer,
                           const JournalAccounts& defaults, const Output& out,
                           const Output& errors) {
  JournalJob job(settings, year, writer, defaults, out);
  RegisterSummary summary = RunAssets(input, settings, job, errors);
  if (settings.reading.columns.groupHeading) job.WriteGroups();
  return summary;
}

}  // namespace depreciation
