// SPDX-License-Identifier: GPL-3.0-or-later
// The year-end report of a fuzzed register, grouped by asset name, checked against the
// schedules of its assets: the columns follow from each other (Gain/Loss too, with a Proceeds
// column), the Total sums the groups, each group's Charge is its year's Depreciation and its NBV
// C/F the C/F of each asset's last row up to the year (its value less any opening accumulated
// before a row); every group shows, failed assets' too, in the order of the file.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "csv/csv_reader.h"
#include "fuzz_check.h"
#include "io/byte_source.h"
#include "io/output_file.h"
#include "register/fiscal_year.h"
#include "register/movement_report.h"
#include "register/register_batch.h"
#include "register/register_columns.h"
#include "schedule/amount.h"
#include "schedule/calculate_schedule.h"
#include "schedule/errors.h"
#include "schedule/field_names.h"
#include "schedule/memory_list.h"
#include "schedule/text_scan.h"

namespace depreciation {

inline void CheckReport(std::string_view file, std::size_t pieceSize,
                        const std::vector<AssetRecord>& assets, int year, YearEnd yearEnd) {
  // The report is read back as CSV, whose records this reader limits to 1 MiB: a row with a name
  // near that long would be refused by the check, not by the program.
  constexpr std::size_t kLongestName = std::size_t{512} * 1024;
  if (std::any_of(assets.begin(), assets.end(),
                  [](const AssetRecord& asset) { return asset.name.size() > kLongestName; })) {
    return;
  }
  const MemoryOutput out;
  const MemoryOutput errors;
  TextByteSource source(file, pieceSize);
  RegisterSettings settings;
  settings.batch.fileName = "-";
  settings.jobs = 3;
  settings.reading.columns.groupHeading = "asset";
  settings.batch.rules.yearEnd = yearEnd;
  const FiscalYear fiscal = FiscalYearLabelled(year, yearEnd);
  RunMovementReport(source, settings, fiscal, OutputFormat::Csv, out, nullptr, errors);

  std::vector<std::string> order;
  std::map<std::string, Amount> charge;
  std::map<std::string, Amount> bookValue;
  MemoryList list;
  for (const AssetRecord& asset : assets) {
    if (!charge.contains(asset.name)) order.push_back(asset.name);
    charge[asset.name];
    bookValue[asset.name];
    if (asset.fault) continue;
    // Worked out as the register works out each asset, its in-service date, opening balance,
    // life of none and proceeds too; a failed asset counts in no figure.
    BatchSettings batch;
    batch.fileName = "-";
    batch.year = year;
    batch.rules.yearEnd = yearEnd;
    CalculationRules rules = BatchRules(batch);
    BatchResult failures;
    AssetFacts facts;
    if (!WorkOutAsset(asset, batch, rules, list, failures, &facts)) continue;
    // Held at the year's end: bought by then and not disposed of; carried at its value less
    // what the earlier books accumulated until a row says otherwise.
    const bool held =
        facts.purchase <= fiscal.last && (!facts.disposal || *facts.disposal > fiscal.last);
    Amount last = facts.value - facts.openingAccumulated;
    for (int position = 1; position <= list.CompletedCount(); ++position) {
      const RowFigures& row = list.Figures(position);
      if (row.year > year) break;
      last = row.carriedForward;
      if (row.year == year) charge[asset.name] += row.depreciation;
    }
    if (held) bookValue[asset.name] += last;
  }

  TextByteSource written(out.Text());
  CsvReader reader(written);
  CsvRecord record;
  Check(reader.Next(record), "report heading", out.Text());
  std::vector<std::string> groups;
  // With a Proceeds column, Proceeds and Gain/Loss after the ten.
  const std::size_t figures = record.fields.size() - 1;
  Check(figures == 10 || figures == 12, "report heading", out.Text());
  std::vector<Amount> sums(figures);
  while (reader.Next(record)) {
    Check(record.fault.empty() && record.fields.size() == figures + 1, "report row reads back",
          record.fault);
    std::vector<Amount> f;
    for (std::size_t c = 1; c <= figures; ++c) {
      f.push_back(ReadAmount(record.fields[c], "report"));
    }
    const std::string& group = record.fields[0];
    Check(f[3] == f[0] + f[1] - f[2], "Cost C/F", group);
    Check(f[7] == f[4] + f[5] - f[6], "Depreciation C/F", group);
    Check(f[8] == f[0] - f[4], "NBV B/F", group);
    Check(f[9] == f[3] - f[7], "NBV C/F", group);
    if (figures == 12) Check(f[11] == f[10] - (f[2] - f[6]), "Gain/Loss", group);
    if (groups.size() == order.size()) {
      Check(group == "Total" && f == sums, "Total sums the groups", out.Text());
      continue;
    }
    groups.push_back(group);
    for (std::size_t c = 0; c < figures; ++c) sums[c] += f[c];
    Check(f[5] == charge[group], "Charge is the year's Depreciation", group);
    Check(f[9] == bookValue[group], "NBV C/F is the last C/F up to the year", group);
  }
  Check(groups == order, "every group in the order of the file", out.Text());
}

}  // namespace depreciation
