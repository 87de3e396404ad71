// SPDX-License-Identifier: GPL-3.0-or-later
#include "rows/row_writer.h"

#include <algorithm>

#include "text/utf8_text.h"

namespace depreciation {

// Widths only grow over successive calls: 4 then 9 gives 9. A different column count replaces the
// rows held so far, since Append needs equal counts to keep cells aligned.
void EncodedRows::AddRowsAndWidths(const RowBatch& from) {
  if (rows.Columns() != from.Columns()) rows = RowBatch(from.Columns());
  widths.resize(from.Columns(), 0);
  for (std::size_t row = 0; row < from.Rows(); ++row) {
    const RowView cells = from.Row(row);
    for (std::size_t column = 0; column < widths.size(); ++column) {
      widths[column] = std::max(widths[column], DisplayWidth(cells.Text(column)));
    }
  }
  rows.Append(from);
}

}  // namespace depreciation
