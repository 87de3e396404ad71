// SPDX-License-Identifier: GPL-3.0-or-later
// A batch of register assets worked out on one worker thread: each asset exactly as a single
// run works it out, its rows kept or its failure reported.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "amount.h"
#include "memory_list.h"
#include "output_format.h"
#include "register_columns.h"

namespace depreciation {

inline constexpr std::size_t kRegisterCellCount = 7;
inline constexpr std::array<std::string_view, kRegisterCellCount> kRegisterHeadings{
    "Asset", "Year", "B/F", "Day", "Depreciation", "Accumulate", "C/F"};
using RegisterRow = std::array<std::string, kRegisterCellCount>;

// The exact sums of the amount columns of the rows written.
struct YearTotals {
  Amount broughtForward;
  Amount depreciation;
  Amount accumulate;
  Amount carriedForward;
  std::string overflow;  // the message of a sum past the range of amounts; empty if none

  void Add(const YearTotals& other);
  // The Total row: "Total", then the sums, Year and Day empty.
  RegisterRow Row() const;
};

struct BatchSettings {
  std::string fileName;  // as messages name the register
  OutputFormat format = OutputFormat::Table;
  std::optional<std::string> year;  // only the rows of this Year, as the Year cell reads
};

struct BatchResult {
  std::string csv;                // the rows as CSV lines, for the CSV format
  std::vector<RegisterRow> rows;  // the rows as cells, for the other formats
  std::string messages;           // one line for each asset that failed
  std::size_t assets = 0;
  std::size_t failed = 0;
  YearTotals totals;
};

// Works out every asset of `assets` in order; `list` is working memory, reused between batches.
void WorkOutBatch(const std::vector<AssetRecord>& assets, const BatchSettings& settings,
                  MemoryList& list, BatchResult& result);

}  // namespace depreciation
