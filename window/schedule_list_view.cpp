// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/schedule_list_view.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "window/form1_texts.h"

namespace depreciation {

// Shows the schedule as a flat, read-only list: a tree view without expandable items over a
// ScheduleModel that it creates and owns as its child. The size methods work from the current
// style, so a window can be fitted to a number of rows, and the copy key puts CopiedText on the
// clipboard.
ScheduleListView::ScheduleListView(QWidget* parent)
    : QTreeView(parent), rows_(new ScheduleModel(this)) {
  setModel(rows_);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  // HeightForRows multiplies one row's height by the count, which holds only while rows are
  // equally high.
  setUniformRowHeights(true);
  setSortingEnabled(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setAllColumnsShowFocus(true);
  setAccessibleName(kListAccessibleName);
}

int ScheduleListView::HeightForRows(int rows) const {
  // A row's height as the item delegate gives it for a one-line text cell.
  QStyleOptionViewItem cell;
  initViewItemOption(&cell);
  cell.features |= QStyleOptionViewItem::HasDisplay;
  cell.text = QStringLiteral("10,000.00");
  cell.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
  const int rowHeight =
      style()->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), this).height();
  // With a frame of 1, a heading of 24 and rows of 20, ten rows need 2 + 24 + 200 = 226.
  return 2 * frameWidth() + header()->sizeHint().height() + rows * rowHeight;
}

int ScheduleListView::WidthBeyondColumns() const {
  // The scroll bar's size hint is counted whether or not the bar is showing.
  return 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

int ScheduleListView::HeadingWidth(int column) const { return header()->sectionSizeHint(column); }

QString ScheduleListView::CopiedText() const {
  const int columns = rows_->columnCount();
  QStringList lines;
  QStringList cells;
  for (int column = 0; column < columns; ++column) {
    cells << rows_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  lines << cells.join('\t');
  const bool everyRow = !selectionModel()->hasSelection();
  for (int row = 0; row < rows_->rowCount(); ++row) {
    // Tests for whole selected rows, which the SelectRows behaviour set in the constructor
    // guarantees.
    if (!everyRow && !selectionModel()->isRowSelected(row, {})) continue;
    cells.clear();
    for (int column = 0; column < columns; ++column) cells << rows_->CellText(row, column);
    lines << cells.join('\t');
  }
  return lines.join('\n') + '\n';
}

void ScheduleListView::keyPressEvent(QKeyEvent* event) {
  // Taken before the base class sees the key, as its own copy would put only the current cell on
  // the clipboard.
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(CopiedText());
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
}

}  // namespace depreciation
