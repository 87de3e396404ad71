// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_batch.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "register/asset_messages.h"
#include "register/output_columns.h"
#include "register/schedule_rows.h"
#include "schedule/calculate_schedule.h"
#include "schedule/calendar_date.h"
#include "schedule/errors.h"
#include "schedule/int16_conversions.h"
#include "schedule/text_scan.h"

namespace depreciation {
namespace {

// A message besides its prefix and file name: names are cut short in messages.
constexpr std::size_t kMessageBytes = 200;

void ReportPlace(const BatchSettings& settings, const AssetRecord& asset, BatchResult& result) {
  std::string& out = result.messages;
  result.bytes += settings.messagePrefix.size() + settings.fileName.size() + kMessageBytes;
  out += settings.messagePrefix;
  out += settings.fileName;
  out += ':';
  out += DecimalText(asset.line);
  out += ": ";
}

void Report(const BatchSettings& settings, const AssetRecord& asset, std::string_view kind,
            std::string_view message, BatchResult& result) {
  ReportPlace(settings, asset, result);
  std::string& out = result.messages;
  out += "asset ";
  out += Quoted(asset.name);
  out += ": ";
  if (!kind.empty()) {
    out += kind;
    out += ": ";
  }
  out += message;
  out += '\n';
  ++result.failed;
}

bool InYear(const BatchSettings& settings, const MemoryList& list, int position) {
  return !settings.year || list.Figures(position).year == *settings.year;
}

// How many of the list's rows are written.
std::size_t RowsWritten(const BatchSettings& settings, const MemoryList& list) {
  if (!settings.year) return static_cast<std::size_t>(list.Count());
  std::size_t count = 0;
  for (int position = 1; position <= list.Count(); ++position) {
    if (InYear(settings, list, position)) ++count;
  }
  return count;
}

// What `writer` cannot hold of the asset's cells, naming the cell; none when it holds them all.
// (A working is a short text of digits and signs, which every format holds.)
std::optional<std::string> CellProblem(const AssetRecord& asset, const BatchSettings& settings,
                                       const RowWriter& writer, const MemoryList& list,
                                       RowBatch& scratch) {
  if (!writer.RefusesSomeCells()) return std::nullopt;
  if (auto problem = writer.CellProblem(0, asset.name, std::nullopt)) {
    return std::string(kAssetColumn.heading) + ": " + *problem;
  }
  for (int position = 1; position <= list.Count(); ++position) {
    if (!InYear(settings, list, position)) continue;
    scratch.Clear();
    AddScheduleCells(list, position, scratch, CellTexts::Borrowed);
    const RowView cells = scratch.Row(0);
    for (std::size_t column = 0; column < cells.size(); ++column) {
      if (auto problem = writer.CellProblem(column + 1, cells.Text(column), cells.Number(column))) {
        return std::string(kScheduleColumns[column].heading) + " of " + std::string(cells.Text(0)) +
               ": " + *problem;
      }
    }
  }
  return std::nullopt;
}

WideCents Wide(Amount amount) { return amount.Cents(); }

// "#,###.00" for a sum of any size.
std::string FormatWide(WideCents cents) {
  __extension__ using WideMagnitude = unsigned __int128;
  auto magnitude = static_cast<WideMagnitude>(cents);
  if (cents < 0) magnitude = WideMagnitude{0} - magnitude;
  std::string reversed;
  for (int place = 0; place < 2; ++place) {
    reversed += static_cast<char>('0' + static_cast<int>(magnitude % 10));
    magnitude /= 10;
  }
  reversed += '.';
  for (int digits = 0; magnitude > 0; ++digits) {
    if (digits > 0 && digits % 3 == 0) reversed += ',';
    reversed += static_cast<char>('0' + static_cast<int>(magnitude % 10));
    magnitude /= 10;
  }
  if (cents < 0) reversed += '-';
  return {reversed.rbegin(), reversed.rend()};
}

}  // namespace

std::size_t MostRows(const AssetRecord& asset) {
  constexpr std::size_t kLongest = kLastYear - kFirstYear + 1;
  const std::string_view life = TrimBlanks(asset.lifeTime);
  std::size_t years = 0;
  if (life.empty() || life.size() > 4) return kLongest;
  for (const char c : life) {
    if (c < '0' || c > '9') return kLongest;
    years = years * 10 + static_cast<std::size_t>(c - '0');
  }
  return std::min(years + 1, kLongest);
}

void YearTotals::Add(const RowFigures& row) {
  broughtForward += Wide(row.broughtForward);
  depreciation += Wide(row.depreciation);
  accumulate += Wide(row.accumulate);
  carriedForward += Wide(row.carriedForward);
}

void YearTotals::Add(const YearTotals& other) {
  broughtForward += other.broughtForward;
  depreciation += other.depreciation;
  accumulate += other.accumulate;
  carriedForward += other.carriedForward;
}

std::optional<std::string> YearTotals::Overflow() const {
  const std::array<std::pair<std::string_view, WideCents>, 4> sums{{
      {kScheduleColumns[kBroughtForward].heading, broughtForward},
      {kScheduleColumns[kDepreciation].heading, depreciation},
      {kScheduleColumns[kAccumulate].heading, accumulate},
      {kScheduleColumns[kCarriedForward].heading, carriedForward},
  }};
  for (const auto& [heading, sum] : sums) {
    if (sum > std::numeric_limits<std::int64_t>::max() ||
        sum < std::numeric_limits<std::int64_t>::min()) {
      return std::string(heading) + ": the sum " + Quoted(FormatWide(sum)) +
             " is beyond the largest amount that can be held, " +
             FormatAmount(Amount::FromCents(std::numeric_limits<std::int64_t>::max()));
    }
  }
  return std::nullopt;
}

void YearTotals::AddRow(RowBatch& rows, bool withWorking) const {
  const auto amount = [&](WideCents sum) {
    const Amount figure = Amount::FromCents(static_cast<std::int64_t>(sum));
    rows.Add(FormatAmount(figure), figure.Cents());
  };
  rows.Add("Total");
  rows.Add("");
  amount(broughtForward);
  rows.Add("");
  amount(depreciation);
  amount(accumulate);
  amount(carriedForward);
  if (withWorking) rows.Add("");
}

CalculationRules BatchRules(const BatchSettings& settings) {
  CalculationRules rules = settings.rules;
  rules.recordWorkings = settings.explain;
  return rules;
}

bool WorkOutAsset(const AssetRecord& asset, const BatchSettings& settings, CalculationRules& rules,
                  MemoryList& list, BatchResult& result) {
  result.assets += static_cast<std::size_t>(asset.recordCount);
  if (asset.fault && asset.faultOfTheFile) {
    ReportPlace(settings, asset, result);
    result.messages += *asset.fault;
    result.messages += '\n';
    result.failed += static_cast<std::size_t>(asset.recordCount);
    return false;
  }
  if (asset.fault) {
    Report(settings, asset, KindName(ErrorKind::Conversion), *asset.fault, result);
    return false;
  }
  FixedInputs inputs(asset.purchaseDate, asset.value, asset.lifeTime);
  rules.residual = asset.residual;
  rules.disposalDate = asset.disposalDate;
  try {
    CalculateSchedule(inputs, list, rules);
  } catch (const ScheduleError& error) {
    Report(settings, asset, KindName(error.Kind()), AssetErrorMessage(asset, error), result);
    return false;
  }
  return true;
}

void ReportAssetFailure(const AssetRecord& asset, const BatchSettings& settings,
                        const ScheduleError& error, BatchResult& result) {
  Report(settings, asset, KindName(error.Kind()), error.what(), result);
}

void WorkOutBatch(const std::vector<AssetRecord>& assets, const BatchSettings& settings,
                  MemoryList& list, RowBatch& rows, const RowWriter& writer, BatchResult& result,
                  const PartReady& ready) {
  RowBatch scratch(kScheduleColumns.size());
  CalculationRules rules = BatchRules(settings);
  const auto handOnIfFull = [&] {
    if (result.bytes >= kPartBytes) {
      ready(result);
      result.bytes = 0;
    }
  };
  for (const AssetRecord& asset : assets) {
    if (WorkOutAsset(asset, settings, rules, list, result)) {
      try {
        if (auto problem = CellProblem(asset, settings, writer, list, scratch)) {
          Report(settings, asset, "", *problem, result);
        } else {
          // The rows borrow their texts from the list and the asset, so each part is encoded
          // before the next asset is worked out.
          rows.Clear();
          rows.KeepTogether(RowsWritten(settings, list));  // a workbook keeps them on one sheet
          for (int position = 1; position <= list.Count(); ++position) {
            if (!InYear(settings, list, position)) continue;
            if (settings.year) result.totals.Add(list.Figures(position));
            rows.AddBorrowed(asset.name);
            AddScheduleCells(list, position, rows, CellTexts::Borrowed);
            if (settings.explain) AddWorkingCell(list, position, rows);
            result.bytes += kRowBytes + asset.name.size();
            if (result.bytes >= kPartBytes) {
              writer.Encode(rows, result.encoded);
              rows.Clear();
              handOnIfFull();
            }
          }
          writer.Encode(rows, result.encoded);
          rows.Clear();
        }
      } catch (const ScheduleError& error) {
        Report(settings, asset, KindName(error.Kind()), error.what(), result);
      }
    }
    handOnIfFull();
  }
}

}  // namespace depreciation
