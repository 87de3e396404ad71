// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule_list_view.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "form1_texts.h"

namespace depreciation {
namespace {

Qt::Alignment ColumnAlignment(int column) {
  return (column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

}  // namespace

ScheduleListView::ScheduleListView(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(static_cast<int>(kColumnHeadings.size()));
  auto* heading = new QTreeWidgetItem;
  for (int column = 0; column < columnCount(); ++column) {
    heading->setText(column, HeadingText(static_cast<std::size_t>(column)));
    heading->setTextAlignment(column, ColumnAlignment(column));
    heading->setToolTip(column, kHeadingToolTips.at(column));
  }
  setHeaderItem(heading);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  setRootIsDecorated(false);
  setItemsExpandable(false);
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
  cell.displayAlignment = ColumnAlignment(1);
  const int rowHeight =
      style()->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), this).height();
  return 2 * frameWidth() + header()->sizeHint().height() + rows * rowHeight;
}

int ScheduleListView::WidthBeyondColumns() const {
  return 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

int ScheduleListView::HeadingWidth(int column) const { return header()->sectionSizeHint(column); }

QTreeWidgetItem* ScheduleListView::AppendRow(const QString& year) {
  auto* row = new QTreeWidgetItem;
  row->setText(0, year);
  for (int column = 0; column < columnCount(); ++column) {
    row->setTextAlignment(column, ColumnAlignment(column));
  }
  addTopLevelItem(row);
  return row;
}

QString ScheduleListView::CopiedText() const {
  QStringList lines;
  QStringList cells;
  for (int column = 0; column < columnCount(); ++column) cells << headerItem()->text(column);
  lines << cells.join('\t');
  const bool everyRow = selectedItems().isEmpty();
  for (int position = 0; position < topLevelItemCount(); ++position) {
    const QTreeWidgetItem* row = topLevelItem(position);
    if (!everyRow && !row->isSelected()) continue;
    cells.clear();
    for (int column = 0; column < columnCount(); ++column) cells << row->text(column);
    lines << cells.join('\t');
  }
  return lines.join('\n') + '\n';
}

void ScheduleListView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(CopiedText());
    event->accept();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

}  // namespace depreciation
