// SPDX-License-Identifier: GPL-3.0-or-later
// How long a schedule takes into the window's list on the offscreen platform and, as the floor,
// the same list filled with precomputed texts. The calculation alone is in calculation_bench.cpp.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include "calculate_schedule.h"
#include "form1.h"
#include "list_view_items.h"
#include "memory_list.h"
#include "schedule_list_view.h"

namespace depreciation {
namespace {

constexpr const char* kLongestDate = "01/01/0100";
constexpr const char* kLongestValue = "1234567.89";

// The window with the longest schedule typed in, shown on the offscreen platform.
struct ShownWindow {
  Form1 form;
  ShownWindow() {
    form.findChild<QLineEdit*>("txtPurchaseDate")->setText(kLongestDate);
    form.findChild<QLineEdit*>("txtValue")->setText(kLongestValue);
    form.findChild<QComboBox*>("cboLifeTime")->setCurrentText("9899");
    form.show();
    QApplication::processEvents();
  }
  ScheduleListView& List() { return *form.findChild<ScheduleListView*>("ListView1"); }
};

// The click, up to the list having painted with every row in it.
void BM_ClickIntoWindowList(benchmark::State& state) {
  ShownWindow window;
  auto* button = window.form.findChild<QPushButton*>("cmdCalulate");
  for (auto _ : state) {
    button->click();
    window.List().scrollToBottom();
    QApplication::processEvents();
  }
  state.counters["rows"] = window.List().topLevelItemCount();
}
BENCHMARK(BM_ClickIntoWindowList)->Unit(benchmark::kMillisecond);

// The same list filled with the same texts through the same list operations, with no
// calculation: the floor for the click.
void BM_FloorFillWindowList(benchmark::State& state) {
  FixedInputs inputs(kLongestDate, kLongestValue, "9899");
  MemoryList precomputed;
  CalculateSchedule(inputs, precomputed);

  ShownWindow window;
  ListViewItems items(window.List());
  for (auto _ : state) {
    items.Clear();
    for (int position = 1; position <= precomputed.Count(); ++position) {
      const RowCells& cells = precomputed.Cells(position);
      items.Add(static_cast<std::int16_t>(std::stoi(cells[0])));
      for (int index = 1; index < kCellCount; ++index) {
        items.Item(position).SetSubItems(index, cells[static_cast<std::size_t>(index)]);
      }
    }
    window.List().scrollToBottom();
    QApplication::processEvents();
  }
  state.counters["rows"] = window.List().topLevelItemCount();
}
BENCHMARK(BM_FloorFillWindowList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace depreciation

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
