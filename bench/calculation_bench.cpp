// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation alone, into a fresh in-memory list each run as the command line sees it: the
// time per row must stay flat as the life grows. The same schedules under all four rules given,
// and with the workings recorded, are measured beside the default ones.
#include <benchmark/benchmark.h>

#include <string>

#include "schedule/calculate_schedule.h"
#include "schedule/calculation_rules.h"
#include "schedule/memory_list.h"

namespace depreciation {
namespace {

void CalculateIntoFreshList(benchmark::State& state, const char* date, const char* value,
                            const std::string& life,
                            const CalculationRules& rules = CalculationRules()) {
  FixedInputs inputs(date, value, life);
  int rows = 0;
  for (auto _ : state) {
    MemoryList list;
    CalculateSchedule(inputs, list, rules);
    rows = list.Count();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = rows;
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetComplexityN(rows);
}

// A 30/06 year end, the first year by months, a residual value and a disposal in the last year.
CalculationRules AllFourRules(const char* disposal) {
  CalculationRules rules;
  rules.yearEnd = ReadYearEnd("30/06");
  rules.firstYear = FirstYearConvention::Months;
  rules.residual = "1000";
  rules.disposalDate = disposal;
  return rules;
}

void BM_WorkedExample(benchmark::State& state) {
  CalculateIntoFreshList(state, "15/03/2003", "10000", "5");
}
BENCHMARK(BM_WorkedExample);

void BM_WorkedExampleAllRules(benchmark::State& state) {
  CalculateIntoFreshList(state, "15/03/2003", "10000", "5", AllFourRules("14/03/2008"));
}
BENCHMARK(BM_WorkedExampleAllRules);

void BM_MemoryList(benchmark::State& state) {
  CalculateIntoFreshList(state, "01/01/0100", "1234567.89", std::to_string(state.range(0)));
}
BENCHMARK(BM_MemoryList)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(9899)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// The longest schedule under all four rules: 9,900 rows from 100 to 9999, the last a disposal.
void BM_MemoryListAllRules(benchmark::State& state) {
  CalculateIntoFreshList(state, "01/01/0100", "1234567.89", "9899", AllFourRules("15/11/9998"));
}
BENCHMARK(BM_MemoryListAllRules)->Unit(benchmark::kMicrosecond);

// The longest schedule with each row's working handed to the list, as the window asks.
void BM_MemoryListWorkings(benchmark::State& state) {
  CalculationRules rules;
  rules.recordWorkings = true;
  CalculateIntoFreshList(state, "01/01/0100", "1234567.89", "9899", rules);
}
BENCHMARK(BM_MemoryListWorkings)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace depreciation
