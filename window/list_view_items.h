// SPDX-License-Identifier: GPL-3.0-or-later
// The window's schedule list seen through the calculation's list operations.
#pragma once

#include "list_items.h"
#include "schedule_list_view.h"

namespace depreciation {

class ListViewItems final : public ListItems {
 public:
  explicit ListViewItems(ScheduleListView& view) : view_(view) {}

  void Clear() override;
  void Add(std::int16_t year) override;
  ListItem& Item(int position) override;

 private:
  class Row final : public ListItem {
   public:
    std::string SubItems(int index) override;
    void SetSubItems(int index, const std::string& text) override;
    QTreeWidgetItem* item = nullptr;
  };

  ScheduleListView& view_;
  Row row_;
};

}  // namespace depreciation
