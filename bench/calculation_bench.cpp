// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation alone, into a fresh in-memory list each run as the command line sees it: the
// time per row must stay flat as the life grows.
#include <benchmark/benchmark.h>

#include <string>

#include "calculate_schedule.h"
#include "memory_list.h"

namespace depreciation {
namespace {

void CalculateIntoFreshList(benchmark::State& state, const char* date, const char* value,
                            const std::string& life) {
  FixedInputs inputs(date, value, life);
  int rows = 0;
  for (auto _ : state) {
    MemoryList list;
    CalculateSchedule(inputs, list);
    rows = list.Count();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = rows;
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetComplexityN(rows);
}

void BM_WorkedExample(benchmark::State& state) {
  CalculateIntoFreshList(state, "15/03/2003", "10000", "5");
}
BENCHMARK(BM_WorkedExample);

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

}  // namespace
}  // namespace depreciation
