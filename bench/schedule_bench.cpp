// SPDX-License-Identifier: GPL-3.0-or-later
// How long a schedule takes into the window's list on the offscreen platform and, as the floor,
// a plain tree view over precomputed texts. The calculation alone is in calculation_bench.cpp.
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "schedule/calculate_schedule.h"
#include "schedule/memory_list.h"
#include "window/form1.h"
#include "window/schedule_list_view.h"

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
  ScheduleListView& List() const { return *form.findChild<ScheduleListView*>("ListView1"); }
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
  state.counters["rows"] = window.List().model()->rowCount();
}
BENCHMARK(BM_ClickIntoWindowList)->Unit(benchmark::kMillisecond);

// The toolkit's floor for the click: a tree view of the list's size and columns over a table
// model that serves the same 9,900 x 6 texts, computed beforehand, reset and painted the same
// way.
class PrecomputedTexts final : public QAbstractTableModel {
 public:
  explicit PrecomputedTexts(const MemoryList& list) {
    texts_.reserve(static_cast<std::size_t>(list.Count()) * kCellCount);
    for (int position = 1; position <= list.Count(); ++position) {
      const RowCells& cells = list.Cells(position);
      std::transform(cells.begin(), cells.end(), std::back_inserter(texts_),
                     [](const std::string& cell) { return QString::fromStdString(cell); });
    }
  }
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(texts_.size() / kCellCount);
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : kCellCount;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole) {
      return texts_[static_cast<std::size_t>(index.row()) * kCellCount +
                    static_cast<std::size_t>(index.column())];
    }
    if (role == Qt::TextAlignmentRole) {
      return static_cast<int>((index.column() == 0 ? Qt::AlignLeft : Qt::AlignRight) |
                              Qt::AlignVCenter);
    }
    return {};
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
      return QString::fromUtf8(
          kScheduleColumns.at(static_cast<std::size_t>(section)).heading.data());
    }
    return QAbstractTableModel::headerData(section, orientation, role);
  }

 private:
  std::vector<QString> texts_;
};

void BM_FloorTreeViewOverPrecomputedTexts(benchmark::State& state) {
  FixedInputs inputs(kLongestDate, kLongestValue, "9899");
  MemoryList precomputed;
  CalculateSchedule(inputs, precomputed);
  PrecomputedTexts model(precomputed);

  const ShownWindow window;  // for the list's size and column widths at the window's scale
  const ScheduleListView& list = window.List();
  QTreeView view;
  view.setRootIsDecorated(false);
  view.setUniformRowHeights(true);
  view.header()->setStretchLastSection(false);
  view.setModel(&model);
  for (int column = 0; column < kCellCount; ++column) {
    view.setColumnWidth(column, list.columnWidth(column));
  }
  view.resize(list.size());
  view.show();
  QApplication::processEvents();
  for (auto _ : state) {
    model.Reset();
    view.scrollToBottom();
    QApplication::processEvents();
  }
  state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_FloorTreeViewOverPrecomputedTexts)->Unit(benchmark::kMillisecond);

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
