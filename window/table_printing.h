// SPDX-License-Identifier: GPL-3.0-or-later
// Tables printed as the workbooks print them: landscape pages, a heading naming what is printed
// on each page, the table's heading row on each page, and `Page N of M` at the foot.
#pragma once

#include <QPagedPaintDevice>
#include <QString>
#include <QStringList>

#include <vector>

namespace depreciation {

struct PrintedTable {
  QString title;  // above the table on each of its pages
  QStringList headings;
  std::vector<QStringList> rows;
  std::vector<bool> rightAligned;  // by column
  bool lastRowBold = false;        // a Total
};

// Prints each table from a new page onto `device` (set to landscape here), every page headed
// by `heading`.
void PrintTables(QPagedPaintDevice& device, const QStringList& heading,
                 const std::vector<PrintedTable>& tables);

}  // namespace depreciation
