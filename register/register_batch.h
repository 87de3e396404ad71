// SPDX-License-Identifier: GPL-3.0-or-later
// A batch of register assets worked out on one worker thread: each asset exactly as a single
// run works it out, its rows kept as typed cells or its failure reported.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "amount.h"
#include "memory_list.h"
#include "register_columns.h"
#include "row_writer.h"

namespace depreciation {

// The exact sums of the amount columns of the rows written.
struct YearTotals {
  Amount broughtForward;
  Amount depreciation;
  Amount accumulate;
  Amount carriedForward;
  std::optional<std::string> overflow;  // the message of a sum past the range of amounts

  void Add(const RowFigures& row);
  void Add(const YearTotals& other);
  // The Total row: "Total", then the sums, Year and Day empty.
  void FillRow(std::span<Cell> cells) const;
};

struct BatchSettings {
  std::string fileName;       // as messages name the register
  std::string messagePrefix;  // what every message line begins with
  std::optional<int> year;    // only the rows of this Year
};

struct BatchResult {
  RowBatch rows;
  EncodedRows encoded;   // the rows as the writer takes them
  std::string messages;  // one line for each asset that failed
  std::size_t assets = 0;
  std::size_t failed = 0;
  YearTotals totals;
};

// Works out every asset of `assets` in order into `result`, whose rows have the register's
// columns; `list` is working memory, reused between batches.
void WorkOutBatch(const std::vector<AssetRecord>& assets, const BatchSettings& settings,
                  MemoryList& list, BatchResult& result);

}  // namespace depreciation
