// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_view_items.h"

#include <QString>

namespace depreciation {

// Carries the calculation's list operations over to the view; Item hands out one shared Row, so a
// reference from an earlier call moves to the newest row, and Clear leaves it without an item.
void ListViewItems::Clear() {
  row_.item = nullptr;
  view_.clear();
}

void ListViewItems::Add(std::int16_t year) { view_.AppendRow(QString::number(year)); }

ListItem& ListViewItems::Item(int position) {
  // Positions count from 1, the view's items from 0.
  QTreeWidgetItem* item = position >= 1 ? view_.topLevelItem(position - 1) : nullptr;
  if (item == nullptr) throw NoSuchRowError(position, view_.topLevelItemCount());
  row_.item = item;
  return row_;
}

std::string ListViewItems::Row::SubItems(int index) {
  CheckSubItemIndex(index);
  return item->text(index).toStdString();
}

void ListViewItems::Row::SetSubItems(int index, const std::string& text) {
  CheckSubItemIndex(index);
  item->setText(index, QString::fromStdString(text));
}

}  // namespace depreciation
