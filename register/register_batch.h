// SPDX-License-Identifier: GPL-3.0-or-later
// A batch of register assets worked out on one worker thread: each asset exactly as a single
// run works it out, its rows kept as typed cells or its failure reported.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "amount.h"
#include "errors.h"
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
  // The Total row, in the register's columns: "Total", then the sums, Year and Day empty.
  void AddRow(RowBatch& rows) const;
};

struct BatchSettings {
  std::string fileName;       // as messages name the register
  std::string messagePrefix;  // what every message line begins with
  std::optional<int> year;    // only the rows of this Year
};

// What every run keeps of a batch of assets: how many there were, and a message line for each
// that failed.
struct BatchOutcome {
  virtual ~BatchOutcome() = default;
  std::string messages;
  std::size_t assets = 0;
  std::size_t failed = 0;
};

struct BatchResult final : BatchOutcome {
  EncodedRows encoded;  // the rows as the writer takes them
  YearTotals totals;
};

// Works out `asset`'s schedule into `list` exactly as a single run does; false, with the failure
// reported in `outcome`, for a malformed record or a failed calculation. Counts the asset.
bool WorkOutAsset(const AssetRecord& asset, const BatchSettings& settings, MemoryList& list,
                  BatchOutcome& outcome);

// Reports `asset` as failed with `error`, after its schedule was worked out: a figure of its
// schedule that an output cannot use.
void ReportAssetFailure(const AssetRecord& asset, const BatchSettings& settings,
                        const ScheduleError& error, BatchOutcome& outcome);

// Works out every asset of `assets` in order into `result`, each asset's rows, in the register's
// columns, encoded by `writer`. `list` and `rows` are working memory, reused between batches.
void WorkOutBatch(const std::vector<AssetRecord>& assets, const BatchSettings& settings,
                  MemoryList& list, RowBatch& rows, const RowWriter& writer, BatchResult& result);

}  // namespace depreciation
