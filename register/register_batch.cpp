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

void YearTotals::FillRow(std::span<Cell> cells) const {
  const auto amount = [&](std::size_t column, Amount sum) {
    cells[column].text = FormatAmount(sum);
    cells[column].number = sum.Cents();
  };
  cells[0].text = "Total";
  amount(1 + kBroughtForward, broughtForward);
  amount(1 + kDepreciation, depreciation);
  amount(1 + kAccumulate, accumulate);
  amount(1 + kCarriedForward, carriedForward);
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
                  MemoryList& list, BatchResult& result) {
  for (const AssetRecord& asset : assets) {
    if (!WorkOutAsset(asset, settings, list, result)) continue;
    for (int position = 1; position <= list.Count(); ++position) {
      if (settings.year && list.Figures(position).year != *settings.year) continue;
      if (settings.year) result.totals.Add(list.Figures(position));
      const std::span<Cell> row = result.rows.AddRow();
      row[0].text = asset.name;
      FillScheduleRow(list, position, row.subspan(1));
    }
  }
}

}  // namespace depreciation
