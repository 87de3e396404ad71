// SPDX-License-Identifier: GPL-3.0-or-later
// A row of a worksheet as the readers give it: each cell typed by what the spreadsheet holds in
// it, and where the row stands (its sheet's own row number).
#pragma once

#include <string>
#include <vector>

namespace depreciation {

enum class SheetCellKind {
  Text,    // a text as typed (an empty cell is an empty text)
  Number,  // a number, as the shortest decimal that gives back its double: "1234.56"
  Date,    // a date, as dd/mm/yyyy
  Other,   // an error value, a boolean or a number that is no date: not a number, not a date
};

struct SheetCell {
  SheetCellKind kind = SheetCellKind::Text;
  // The text; for Other, what the cell holds as a message would name it ("#DIV/0!", "TRUE").
  std::string text;
};

struct SheetRecord {
  std::vector<SheetCell> cells;  // from column A on
  long row = 0;                  // the sheet's own row number, from 1
  std::string fault;             // what makes the row malformed; empty for a well-formed one
};

}  // namespace depreciation
