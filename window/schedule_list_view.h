// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule list: six columns in report view over the schedule's rows, in the order they
// were added, and Ctrl+C copying rows as tab-separated text that pastes into a spreadsheet as
// six columns.
#pragma once

#include <QString>
#include <QTreeView>

#include "window/schedule_model.h"

namespace depreciation {

class ScheduleListView final : public QTreeView {
  Q_OBJECT

 public:
  explicit ScheduleListView(QWidget* parent = nullptr);

  // The rows, which the calculation fills.
  ScheduleModel& Rows() { return *rows_; }

  // The height at which the list shows its heading and `rows` rows in full.
  int HeightForRows(int rows) const;
  // The width the list takes beyond its columns: its frame and a vertical scroll bar.
  int WidthBeyondColumns() const;
  // The least width at which the heading of `column` shows in full.
  int HeadingWidth(int column) const;

  // The heading line and the selected rows (every row when none is selected), tab-separated,
  // one line each.
  QString CopiedText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ScheduleModel* rows_;
};

}  // namespace depreciation
