// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule list's rows as a table for the view, and as the list the calculation fills. The
// rows are compact texts in one store; a run of the calculation changes them quietly and the view
// hears of it once, when the run ends. The figures of each completed row are kept beside them
// (compactly), and the B/F, Depreciation, Accumulate and C/F cells' tooltips and accessible
// descriptions hold their working, as the calculation's library writes it.
#pragma once

#include <QAbstractTableModel>

#include "schedule/compact_figures.h"
#include "schedule/list_items.h"
#include "window/compact_rows.h"

namespace depreciation {

class ScheduleModel final : public QAbstractTableModel, public ListItems {
  Q_OBJECT

 public:
  // While one lives, changes to the rows are told to the view once, when it ends.
  class Run {
   public:
    explicit Run(ScheduleModel& model);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

   private:
    ScheduleModel& model_;
  };

  explicit ScheduleModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void Clear() override;
  void Reserve(int rowCount) override;
  void Add(std::int16_t year) override;
  ListItem& Item(int position) override;
  void RowWorked(int position, const RowWorking& working) override;
  void RowCompleted(int position, const RowFigures& figures) override;

  // The text of a cell at a 0-based row and column.
  QString CellText(int row, int column) const;
  // The working of a cell at a 0-based row and column: empty for the Year and Day columns and
  // for a row that was never completed (the last row of a failed run).
  QString CellWorking(int row, int column) const;

 private:
  class Row final : public ListItem {
   public:
    explicit Row(ScheduleModel& model) : model_(model) {}
    std::string SubItems(int index) override;
    void SetSubItems(int index, const std::string& text) override;
    int row = 0;

   private:
    ScheduleModel& model_;
  };

  // Runs a change; outside a run, it is told to the view at once.
  template <typename Change>
  void Changing(Change&& change);

  CompactRows rows_;
  CompactFigures figures_;
  RowWorking working_;  // the working of the row about to be completed
  int workedPosition_ = 0;
  Row row_{*this};
  int runs_ = 0;
};

}  // namespace depreciation
