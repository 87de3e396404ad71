// SPDX-License-Identifier: GPL-3.0-or-later
// The compact store of row figures gives back every row exactly as it was appended.
#include "schedule/compact_figures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "random_assets.h"
#include "schedule/calculate_schedule.h"
#include "schedule/errors.h"
#include "schedule/memory_list.h"
#include "schedule/row_working.h"

namespace depreciation {
namespace {

// Feeds rows of calculated schedules through the compact store and compares what comes back with
// what went in. CalculateSchedule fills a MemoryList with recordWorkings set, the rows are
// appended in order, and each is read back by index. Described puts a row's figures and working
// into one text, so a single comparison covers them and a failure prints both sides. List
// positions start at 1 and store indexes at 0, hence the shift by one between them.
std::string Described(const RowFigures& f, const RowWorking& w) {
  return std::to_string(f.year) + " " + FormatAmount(f.broughtForward) + " " +
         std::to_string(f.days) + " " + FormatAmount(f.depreciation) + " " +
         FormatAmount(f.accumulate) + " " + FormatAmount(f.carriedForward) + " | " +
         std::to_string(static_cast<int>(w.form)) + " " + std::to_string(w.capped) + " " +
         std::to_string(w.disposed) + " " + std::to_string(w.numerator) + "/" +
         std::to_string(w.denominator) + " " + DateText(w.disposalDate) + " " +
         std::to_string(w.life) + " " + FormatAmount(w.value) + " " + FormatAmount(w.residual) +
         " " + FormatAmount(w.annual) + " " + FormatAmount(w.charge);
}
std::string Described(const WorkedRow& row) { return Described(row.figures, row.working); }

TEST(CompactFigures, RandomSchedulesReadBackExactly) {
  // The fixed seed repeats the same sequence of assets, so a failure can be run again.
  RandomAssets assets(20031215);
  CompactFigures store;
  for (int run = 0; run < 2000; ++run) {
    RandomAsset asset = assets.Next(run);
    asset.rules.recordWorkings = true;
    FixedInputs inputs(asset.date, asset.value, std::to_string(asset.life));
    MemoryList list;
    // A long life can end in an error partway. The rows completed before it stay in the list and
    // are still compared.
    try {
      CalculateSchedule(inputs, list, asset.rules);
    } catch (const ScheduleError&) {
    }
    ASSERT_EQ(list.WorkedCount(), list.CompletedCount());
    // One store serves all the runs, so rows left over from the last schedule would break the
    // count below.
    store.Clear();
    store.Reserve(list.CompletedCount());
    for (int position = 1; position <= list.CompletedCount(); ++position) {
      store.Append(list.Figures(position), list.Working(position));
    }
    ASSERT_EQ(store.Count(), list.CompletedCount());
    for (int position = 1; position <= list.CompletedCount(); ++position) {
      ASSERT_EQ(Described(store.At(position - 1)),
                Described(list.Figures(position), list.Working(position)))
          << asset.Describe() << " row " << position;
    }
  }
}

TEST(CompactFigures, RowsThatDoNotFitAreKeptWhole) {
  FixedInputs inputs("15/03/2003", "10000", "5");
  MemoryList list;
  CalculationRules rules;
  rules.recordWorkings = true;
  CalculateSchedule(inputs, list, rules);
  CompactFigures store;
  store.Append(list.Figures(1), list.Working(1));
  RowFigures odd = list.Figures(2);
  RowWorking oddWorking = list.Working(2);
  // 100000 days is more than 16 bits can hold, so this row tests a figure far outside the usual
  // range.
  odd.days = 100000;
  oddWorking.denominator = 7;
  oddWorking.residual = Amount::FromCents(1);
  store.Append(odd, oddWorking);
  RowFigures extreme = list.Figures(3);
  // The largest 64-bit number of cents must come back without being cut or wrapped.
  extreme.accumulate = Amount::FromCents(std::numeric_limits<std::int64_t>::max());
  store.Append(extreme, list.Working(3));
  // An ordinary row after two unusual ones shows that their storage does not shift the rows behind
  // them.
  store.Append(list.Figures(4), list.Working(4));
  EXPECT_EQ(Described(store.At(0)), Described(list.Figures(1), list.Working(1)));
  EXPECT_EQ(Described(store.At(1)), Described(odd, oddWorking));
  EXPECT_EQ(Described(store.At(2)), Described(extreme, list.Working(3)));
  EXPECT_EQ(Described(store.At(3)), Described(list.Figures(4), list.Working(4)));
  const WorkedRow row = store.At(3);
  // The row read back must also serve to build a working text: 10,000.00 over 5 years is 2,000.00.
  EXPECT_EQ(DepreciationWorking(row.figures, row.working), "10,000.00 / 5 = 2,000.00");
}

}  // namespace
}  // namespace depreciation
