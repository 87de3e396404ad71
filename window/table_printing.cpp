// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/table_printing.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>

#include <algorithm>

namespace depreciation {
namespace {

// Columns are measured on this many rows at most: a register's widths show in its first rows.
constexpr std::size_t kMeasuredRows = 2000;
constexpr int kFontPoints = 9;

// One sheet of paper: the run of a table's rows that it shows. rowCount is 0 for a table without
// rows.
struct Page {
  std::size_t table;
  std::size_t firstRow;
  std::size_t rowCount;
};

}  // namespace

void PrintTables(QPagedPaintDevice& device, const QStringList& heading,
                 const std::vector<PrintedTable>& tables) {
  device.setPageOrientation(QPageLayout::Landscape);
  device.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
  // Begun only after the orientation and margins are set, so that the first page already has them
  // and the sizes read below are the landscape ones.
  QPainter painter(&device);
  QFont font = painter.font();
  font.setPointSize(kFontPoints);
  QFont bold = font;
  bold.setBold(true);
  const QFontMetrics metrics(font, &device);
  const QFontMetrics boldMetrics(bold, &device);
  const int line = metrics.height() * 5 / 4;
  const int gap = metrics.averageCharWidth() * 2;
  const QRect page(0, 0, device.width(), device.height());
  // The heading lines, the table's title, its heading row, and the foot.
  const int top = line * (static_cast<int>(heading.size()) + 2);
  // With a height of 1000, lines of 20 and one heading line, top is 60 and (1000 - 60 - 40) / 20 -
  // 1 gives 44 rows. At least 1, or the paging loop below would never advance on a very low page.
  const int rowsPerPage = std::max(1, (page.height() - top - 2 * line) / line - 1);

  std::vector<Page> pages;
  for (std::size_t table = 0; table < tables.size(); ++table) {
    const std::size_t rows = tables[table].rows.size();
    std::size_t first = 0;
    // Runs once even for a table without rows, which so still gets a page with its title and
    // headings. At 44 rows a page, 100 rows become pages of 44, 44 and 12.
    do {
      const std::size_t count = std::min<std::size_t>(rows - first, rowsPerPage);
      pages.push_back({table, first, count});
      first += count;
    } while (first < rows);
  }

  for (std::size_t number = 0; number < pages.size(); ++number) {
    if (number > 0) device.newPage();
    const Page& at = pages[number];
    const PrintedTable& table = tables[at.table];
    // Each column as wide as its widest text, the whole shrunk to the page when wider.
    std::vector<int> widths(static_cast<std::size_t>(table.headings.size()));
    for (qsizetype column = 0; column < table.headings.size(); ++column) {
      // Measured in bold, the wider face as a rule, since the headings and perhaps the last row
      // are drawn in it.
      widths[column] = boldMetrics.horizontalAdvance(table.headings[column]);
    }
    // Counted from the table's first row and not the page's, so the columns stand alike on all
    // pages of one table.
    const std::size_t measured = std::min(table.rows.size(), kMeasuredRows);
    for (std::size_t row = 0; row < measured; ++row) {
      for (qsizetype column = 0; column < table.rows[row].size() && column < table.headings.size();
           ++column) {
        widths[column] =
            std::max(widths[column], boldMetrics.horizontalAdvance(table.rows[row][column]));
      }
    }
    int total = 0;
    // Widths of 100 and 60 with a gap of 10 become 110 and 70, total 180. On a page 150 wide they
    // shrink to 91 and 58: rounding down keeps the sum within the page.
    for (int& width : widths) total += (width += gap);
    const double shrink = total > page.width() ? static_cast<double>(page.width()) / total : 1.0;
    std::transform(widths.begin(), widths.end(), widths.begin(),
                   [shrink](int width) { return static_cast<int>(width * shrink); });

    int y = 0;
    painter.setFont(bold);
    for (const QString& text : heading) {
      painter.drawText(QRect(0, y, page.width(), line), Qt::AlignLeft | Qt::AlignVCenter, text);
      y += line;
    }
    painter.drawText(QRect(0, y, page.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                     table.title);
    y += line;
    // Draws in whatever font the painter has, so callers set it first. Missing cells are drawn
    // empty, and columns past the end of rightAligned go left.
    const auto drawRow = [&](const QStringList& cells, int rowTop) {
      int x = 0;
      for (std::size_t column = 0; column < widths.size(); ++column) {
        const bool right = column < table.rightAligned.size() && table.rightAligned[column];
        const QString text = static_cast<qsizetype>(column) < cells.size()
                                 ? cells[static_cast<qsizetype>(column)]
                                 : QString();
        const Qt::Alignment alignment = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        // Half the gap stays free at the right of each cell, which parts a right-aligned column
        // from a left-aligned one after it.
        painter.drawText(QRect(x, rowTop, widths[column] - gap / 2, line),
                         static_cast<int>(alignment.toInt()),
                         metrics.elidedText(text, Qt::ElideRight, widths[column] - gap / 2));
        x += widths[column];
      }
    };
    drawRow(table.headings, y);
    y += line;
    // total is the width before shrinking, hence the page's width as its bound.
    painter.drawLine(0, y, std::min(page.width(), total), y);
    for (std::size_t row = at.firstRow; row < at.firstRow + at.rowCount; ++row) {
      // Compared with the table's row count, not the page's, so only the table's last page can
      // have the bold row.
      painter.setFont(table.lastRowBold && row + 1 == table.rows.size() ? bold : font);
      drawRow(table.rows[row], y);
      y += line;
    }
    painter.setFont(font);
    painter.drawText(QRect(0, page.height() - line, page.width(), line), Qt::AlignCenter,
                     QStringLiteral("Page %1 of %2").arg(number + 1).arg(pages.size()));
  }
}

}  // namespace depreciation
