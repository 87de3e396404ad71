// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of text cells as aligned columns (for a terminal) or as CSV lines (for a spreadsheet).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "utf8_text.h"

namespace depreciation {

// One CSV field: quoted, with doubled quotes, when it holds a comma, a quote or a line end.
void AppendCsvField(std::string& out, std::string_view cell);

// A CSV line of `cells` ending in LF.
template <typename Cells>
void AppendCsvLine(std::string& out, const Cells& cells) {
  bool first = true;
  for (const auto& cell : cells) {
    if (!first) out += ',';
    first = false;
    AppendCsvField(out, cell);
  }
  out += '\n';
}

// Columns as wide as their widest cell, two blanks apart; the first `leftAligned` columns read
// from the left, the rest (the figures) from the right; no blanks at the end of a line.
class TableColumns {
 public:
  TableColumns(std::size_t columnCount, std::size_t leftAligned)
      : widths_(columnCount, 0), leftAligned_(leftAligned) {}

  template <typename Cells>
  void Fit(const Cells& cells) {
    std::size_t i = 0;
    for (const auto& cell : cells) {
      widths_[i] = std::max(widths_[i], DisplayWidth(cell));
      ++i;
    }
  }

  template <typename Cells>
  void AppendLine(std::string& out, const Cells& cells) const {
    const std::size_t lineStart = out.size();
    std::size_t i = 0;
    for (const auto& cell : cells) {
      const std::string_view text = cell;
      if (i > 0) out.append(2, ' ');
      const std::size_t padding = widths_[i] - DisplayWidth(text);
      if (i < leftAligned_) {
        out += text;
        out.append(padding, ' ');
      } else {
        out.append(padding, ' ');
        out += text;
      }
      ++i;
    }
    const std::size_t lineEnd = out.find_last_not_of(' ');
    out.resize(lineEnd == std::string::npos || lineEnd < lineStart ? lineStart : lineEnd + 1);
    out += '\n';
  }

 private:
  std::vector<std::size_t> widths_;
  std::size_t leftAligned_;
};

}  // namespace depreciation
