// SPDX-License-Identifier: GPL-3.0-or-later
#include "register_batch.h"

#include "calculate_schedule.h"
#include "errors.h"
#include "text_table.h"

namespace depreciation {
namespace {

constexpr std::string_view kProgramPrefix = "depreciation-schedule: ";
// Twenty rows of eighty bytes: room for most assets' rows, so that a batch's text seldom grows.
constexpr std::size_t kCsvBytesPerAssetGuess = 1600;

void Report(const BatchSettings& settings, const AssetRecord& asset, std::string_view kind,
            std::string_view message, BatchResult& result) {
  std::string& out = result.messages;
  out += kProgramPrefix;
  out += settings.fileName;
  out += ':';
  out += std::to_string(asset.line);
  out += ": asset ";
  out += Quoted(asset.name);
  out += ": ";
  out += kind;
  out += ": ";
  out += message;
  out += '\n';
  ++result.failed;
}

void AddToTotals(const RowCells& cells, YearTotals& totals) {
  if (!totals.overflow.empty()) return;
  try {
    totals.broughtForward += ReadAmount(cells[kBroughtForward], "B/F");
    totals.depreciation += ReadAmount(cells[kDepreciation], "Depreciation");
    totals.accumulate += ReadAmount(cells[kAccumulate], "Accumulate");
    totals.carriedForward += ReadAmount(cells[kCarriedForward], "C/F");
  } catch (const ScheduleError& error) {
    totals.overflow = error.what();
  }
}

void KeepRow(const std::string& name, const RowCells& cells, const BatchSettings& settings,
             BatchResult& result) {
  if (settings.format == OutputFormat::Csv) {
    AppendCsvField(result.csv, name);
    for (const std::string& cell : cells) {
      result.csv += ',';
      AppendCsvField(result.csv, cell);
    }
    result.csv += '\n';
    return;
  }
  RegisterRow& row = result.rows.emplace_back();
  row[0] = name;
  std::copy(cells.begin(), cells.end(), row.begin() + 1);
}

}  // namespace

void YearTotals::Add(const YearTotals& other) {
  if (overflow.empty()) overflow = other.overflow;
  if (!overflow.empty()) return;
  try {
    broughtForward += other.broughtForward;
    depreciation += other.depreciation;
    accumulate += other.accumulate;
    carriedForward += other.carriedForward;
  } catch (const ScheduleError& error) {
    overflow = error.what();
  }
}

RegisterRow YearTotals::Row() const {
  return {"Total",
          "",
          FormatAmount(broughtForward),
          "",
          FormatAmount(depreciation),
          FormatAmount(accumulate),
          FormatAmount(carriedForward)};
}

void WorkOutBatch(const std::vector<AssetRecord>& assets, const BatchSettings& settings,
                  MemoryList& list, BatchResult& result) {
  if (settings.format == OutputFormat::Csv && !settings.year) {
    result.csv.reserve(assets.size() * kCsvBytesPerAssetGuess);
  }
  for (const AssetRecord& asset : assets) {
    ++result.assets;
    if (!asset.fault.empty()) {
      Report(settings, asset, KindName(ErrorKind::Conversion), asset.fault, result);
      continue;
    }
    FixedInputs inputs(asset.purchaseDate, asset.value, asset.lifeTime);
    try {
      CalculateSchedule(inputs, list);
    } catch (const ScheduleError& error) {
      Report(settings, asset, KindName(error.Kind()), error.what(), result);
      continue;
    }
    for (int position = 1; position <= list.Count(); ++position) {
      const RowCells& cells = list.Cells(position);
      if (settings.year && cells[0] != *settings.year) continue;
      if (settings.year) AddToTotals(cells, result.totals);
      KeepRow(asset.name, cells, settings, result);
    }
  }
}

}  // namespace depreciation
