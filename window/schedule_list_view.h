// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule list: six columns in report view, rows in the order they were added, and
// Ctrl+C copying rows as tab-separated text that pastes into a spreadsheet as six columns.
#pragma once

#include <QString>
#include <QTreeWidget>

namespace depreciation {

class ScheduleListView final : public QTreeWidget {
  Q_OBJECT

 public:
  explicit ScheduleListView(QWidget* parent = nullptr);

  // Appends a row whose first cell is `year`, each cell aligned as its column.
  QTreeWidgetItem* AppendRow(const QString& year);

  // The heading line and the selected rows (every row when none is selected), tab-separated,
  // one line each.
  QString CopiedText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace depreciation
