// SPDX-License-Identifier: GPL-3.0-or-later
// A batch of register assets worked out on one worker thread: each asset exactly as a single
// run works it out, its rows kept as typed cells or its failure reported, handed on in parts of
// bounded size so that no asset's rows, however many and however long its name, pile up.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "register/asset_movement.h"
#include "register/register_columns.h"
#include "rows/row_writer.h"
#include "schedule/amount.h"
#include "schedule/calculation_rules.h"
#include "schedule/calendar_date.h"
#include "schedule/errors.h"
#include "schedule/list_items.h"
#include "schedule/memory_list.h"

namespace depreciation {

// Wide enough that no sum of a register's amounts overflows on the way: only the final figure,
// an amount again, can be past the range.
__extension__ using WideCents = __int128;

// The exact sums of the amount columns of the rows written.
struct YearTotals {
  WideCents broughtForward = 0;
  WideCents depreciation = 0;
  WideCents accumulate = 0;
  WideCents carriedForward = 0;

  void Add(const RowFigures& row);
  void Add(const YearTotals& other);
  // The message of a sum past the range of amounts, naming its column and the sum; none when
  // every sum is an amount.
  std::optional<std::string> Overflow() const;
  // The Total row, in the register's columns: "Total", then the sums, Year and Day empty (and
  // its Working, when `withWorking`). Only when there is no Overflow.
  void AddRow(RowBatch& rows, bool withWorking = false) const;
};

struct BatchSettings {
  std::string fileName;       // as messages name the register
  std::string messagePrefix;  // what every message line begins with
  std::optional<int> year;    // only the rows of this Year
  // The year end and first-year convention of every asset; each asset's residual value and
  // disposal date are its own.
  CalculationRules rules;
  bool explain = false;  // a last column Working, each row's DepreciationWorking
  // The fields whose columns the register heads otherwise, so that messages name its headings.
  std::vector<FieldHeading> fieldHeadings;
};

// What the outputs beyond the schedule's rows need of an asset worked out.
struct AssetFacts {
  Date purchase;
  Amount value;  // as the schedule rounds it
  std::optional<Date> disposal;
  Amount openingAccumulated;  // from the earlier books; .00 for an asset not taken on
  std::optional<Amount> proceeds;
};

// What a run other than the register's own sums over a batch beside its parts: a report's
// groups, a journal's groups. Taken in the order of the file once the batch's parts are written.
struct BatchSums {
  virtual ~BatchSums() = default;
};

struct BatchResult {
  EncodedRows encoded;    // the rows as the writer takes them
  std::string messages;   // one line for each asset that failed
  std::size_t bytes = 0;  // about how much memory the encoded rows and messages take
  std::size_t assets = 0;
  std::size_t failed = 0;
  YearTotals totals;
  std::unique_ptr<BatchSums> sums;
};

// What the year-end movement needs of an asset worked out.
AssetHolding HoldingOf(const AssetFacts& facts);

// The rules a batch's assets are worked out by: the register's, each asset's own texts put in
// by WorkOutAsset (the strings' room kept between assets).
CalculationRules BatchRules(const BatchSettings& settings);

// The asset's schedule into `list` under `rules`, with the asset's own Residual, Disposal Date,
// In Service and opening balance set in them: no rows for an asset never depreciated (its other
// cells checked). ScheduleError as the calculation raises it.
void CalculateAssetSchedule(const AssetRecord& asset, ListItems& list, CalculationRules& rules);

// Counts `asset` and works out its schedule into `list` exactly as a single run does, by `rules`
// (BatchRules) with the asset's residual, disposal, in-service date and opening balance; false,
// with its failure reported in `result`, for a record at fault, a failed calculation, a year
// asked for (BatchSettings::year) that the opening balance's books hold, or a fault of its
// Proceeds. An asset whose Life is "none" has an empty list. `facts`, when given, is filled in.
bool WorkOutAsset(const AssetRecord& asset, const BatchSettings& settings, CalculationRules& rules,
                  MemoryList& list, BatchResult& result, AssetFacts* facts = nullptr);

// Reports `asset` as failed with `error`, after its schedule was worked out: a figure of its
// schedule that an output cannot use.
void ReportAssetFailure(const AssetRecord& asset, const BatchSettings& settings,
                        const ScheduleError& error, BatchResult& result);

// About how many bytes of rows and messages a part holds before it is handed on.
inline constexpr std::size_t kPartBytes = std::size_t{256} * 1024;
// About how many bytes a row of cells takes, besides the asset's name.
inline constexpr std::size_t kRowBytes = 400;

// At most how many rows `asset` can have: its life in years plus one where the life is plain
// digits, none for a life of none, else the longest schedule there is.
std::size_t MostRows(const AssetRecord& asset);

// Takes the encoded rows and messages of `result` so far (and leaves them empty).
using PartReady = std::function<void(BatchResult& result)>;

// Works out every asset of `assets` in order into `result`, each asset's rows, in the register's
// columns, encoded by `writer` a part at a time, each part handed on to `ready` once it holds
// about kPartBytes; what is left at the end stays in `result`. An asset with a cell that `writer`
// cannot hold fails whole. `list` and `rows` are working memory, reused between batches.
void WorkOutBatch(const std::vector<AssetRecord>& assets, const BatchSettings& settings,
                  MemoryList& list, RowBatch& rows, const RowWriter& writer, BatchResult& result,
                  const PartReady& ready);

}  // namespace depreciation
