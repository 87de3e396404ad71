// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_table.h"

namespace depreciation {

// Appends one cell to a CSV line, quoted only if needed: a"b goes out as "a""b", a plain cell
// unchanged.
void AppendCsvField(std::string& out, std::string_view cell) {
  if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += cell;
    return;
  }
  out += '"';
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace depreciation
