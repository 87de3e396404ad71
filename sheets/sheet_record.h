// SPDX-License-Identifier: GPL-3.0-or-later
// A row of a worksheet as the readers give it: each cell typed by what the spreadsheet holds in
// it, and where the row stands (its sheet's own row number).
#pragma once

#include <compare>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace depreciation {

enum class SheetCellKind {
  Text,    // a text as typed (an empty cell is an empty text)
  Number,  // a number, as the shortest decimal that gives back its double: "1234.56"
  Date,    // a date, as dd/mm/yyyy
  Other,   // an error value, a boolean or a number that is no date: not a number, not a date
};

// A cell's text: its own, or one the workbook holds for the whole read (a shared string), which
// every cell naming it shares rather than copies; such a text lives as long as the reader that
// gave it.
class CellText {
 public:
  CellText() = default;
  // Implicit, as a text is: a cell of its own text.
  // cppcheck-suppress noExplicitConstructor
  CellText(std::string text) : own_(std::move(text)) {}
  // cppcheck-suppress noExplicitConstructor
  CellText(const char* text) : own_(text) {}
  // `text` must outlive the cell and its copies.
  static CellText Shared(std::string_view text) {
    CellText cell;
    cell.shared_ = text;
    cell.isShared_ = true;
    return cell;
  }

  std::string_view View() const { return isShared_ ? shared_ : std::string_view(own_); }
  operator std::string_view() const { return View(); }
  std::string Copy() const { return std::string(View()); }
  bool empty() const { return View().empty(); }
  std::size_t size() const { return View().size(); }
  // Whether the text is the workbook's, not the cell's own: a copy of the cell copies no text.
  bool IsShared() const { return isShared_; }
  // The bytes the cell holds of its own.
  std::size_t OwnBytes() const { return own_.capacity(); }

  friend bool operator==(const CellText& a, const CellText& b) { return a.View() == b.View(); }
  friend bool operator==(const CellText& a, std::string_view b) { return a.View() == b; }
  friend bool operator==(const CellText& a, const char* b) { return a.View() == b; }
  friend bool operator==(const CellText& a, const std::string& b) { return a.View() == b; }
  friend std::string operator+(const std::string& a, const CellText& b) {
    return a + std::string(b.View());
  }
  friend std::ostream& operator<<(std::ostream& out, const CellText& text) {
    return out << text.View();
  }

 private:
  std::string own_;
  std::string_view shared_;
  bool isShared_ = false;
};

struct SheetCell {
  SheetCellKind kind = SheetCellKind::Text;
  // The text; for Other, what the cell holds as a message would name it ("#DIV/0!", "TRUE").
  CellText text;
};

struct SheetRecord {
  std::vector<SheetCell> cells;  // from column A on
  long row = 0;                  // the sheet's own row number, from 1
  std::string fault;             // what makes the row malformed; empty for a well-formed one
};

}  // namespace depreciation
