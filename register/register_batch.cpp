// SPDX-License-Identifier: GPL-3.0-or-later
#include "register_batch.h"

#include "calculate_schedule.h"
#include "errors.h"
#include "int16_conversions.h"
#include "schedule_rows.h"

namespace depreciation {
namespace {

void Report(const BatchSettings& settings, const AssetRecord& asset, std::string_view kind,
            std::string_view message, BatchOutcome& result) {
  std::string& out = result.messages;
  out += settings.messagePrefix;
  out += settings.fileName;
  out += ':';
  out += DecimalText(asset.line);
  out += ": asset ";
  out += Quoted(asset.name);
  out += ": ";
  out += kind;
  out += ": ";
  out += message;
  out += '\n';
  ++result.failed;
}

// Sums that overflow leave the totals as they were and keep the first message.
template <typename Sum>
void Summing(YearTotals& totals, Sum&& sum) {
  if (totals.overflow) return;
  try {
    YearTotals next = totals;
    sum(next);
    totals = next;
  } catch (const ScheduleError& error) {
    totals.overflow = error.what();
  }
}

}  // namespace

void YearTotals::Add(const RowFigures& row) {
  Summing(*this, [&](YearTotals& sums) {
    sums.broughtForward += row.broughtForward;
    sums.depreciation += row.depreciation;
    sums.accumulate += row.accumulate;
    sums.carriedForward += row.carriedForward;
  });
}

void YearTotals::Add(const YearTotals& other) {
  if (!overflow) overflow = other.overflow;
  Summing(*this, [&](YearTotals& sums) {
    sums.broughtForward += other.broughtForward;
    sums.depreciation += other.depreciation;
    sums.accumulate += other.accumulate;
    sums.carriedForward += other.carriedForward;
  });
}

void YearTotals::AddRow(RowBatch& rows) const {
  const auto amount = [&](Amount sum) { rows.Add(FormatAmount(sum), sum.Cents()); };
  rows.Add("Total");
  rows.Add("");
  amount(broughtForward);
  rows.Add("");
  amount(depreciation);
  amount(accumulate);
  amount(carriedForward);
}

bool WorkOutAsset(const AssetRecord& asset, const BatchSettings& settings, MemoryList& list,
                  BatchOutcome& outcome) {
  ++outcome.assets;
  if (asset.fault) {
    Report(settings, asset, KindName(ErrorKind::Conversion), *asset.fault, outcome);
    return false;
  }
  FixedInputs inputs(asset.purchaseDate, asset.value, asset.lifeTime);
  try {
    CalculateSchedule(inputs, list);
  } catch (const ScheduleError& error) {
    Report(settings, asset, KindName(error.Kind()), error.what(), outcome);
    return false;
  }
  return true;
}

void ReportAssetFailure(const AssetRecord& asset, const BatchSettings& settings,
                        const ScheduleError& error, BatchOutcome& outcome) {
  Report(settings, asset, KindName(error.Kind()), error.what(), outcome);
}

void WorkOutBatch(const std::vector<AssetRecord>& assets, const BatchSettings& settings,
                  MemoryList& list, RowBatch& rows, const RowWriter& writer, BatchResult& result) {
  for (const AssetRecord& asset : assets) {
    if (!WorkOutAsset(asset, settings, list, result)) continue;
    rows.Clear();
    for (int position = 1; position <= list.Count(); ++position) {
      if (settings.year && list.Figures(position).year != *settings.year) continue;
      if (settings.year) result.totals.Add(list.Figures(position));
      rows.AddBorrowed(asset.name);
      AddScheduleCells(list, position, rows, CellTexts::Borrowed);
    }
    writer.Encode(rows, result.encoded);
  }
}

}  // namespace depreciation
