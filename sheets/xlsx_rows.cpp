// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/xlsx_rows.h"

#include <algorithm>
#include <charconv>

#include "io/io_errors.h"
#include "schedule/errors.h"
#include "sheets/sheet_reader.h"
#include "sheets/workbook_limits.h"
#include "text/ooxml_text.h"

namespace depreciation {
namespace {

// The whole text must be digits that fit 64 bits: "12" gives 12, while "", "12a", "-1", " 5" and
// an overflowing number give none.
std::optional<std::uint64_t> Index(std::string_view digits) {
  std::uint64_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return number;
}

bool IsEmpty(const SheetCell& cell) {
  return cell.kind == SheetCellKind::Text && cell.text.empty();
}

}  // namespace

XlsxRows::XlsxRows(const XlsxWorkbook& workbook, std::string place, RowQueue& ready, Start start)
    : workbook_(workbook),
      place_(std::move(place)),
      ready_(ready),
      inSheetData_(start.inSheetData),
      width_(start.width) {
  row_.row = start.rowBefore;
}

void XlsxRows::Fail(const std::string& why) const { throw SheetFault(place_, row_.row, why); }

// Names are compared without their namespace prefix. Nothing is read before sheetData unless the
// chunk already begins inside it; from there each start tag sets up the state that Text fills and
// EndElement closes.
void XlsxRows::StartElement(std::string_view name, const XML_Char** attributes) {
  const std::string_view local = LocalName(name);
  if (!inSheetData_) {
    inSheetData_ = local == "sheetData";
    return;
  }
  if (local == "row") {
    StartRow(attributes);
  } else if (local == "c") {
    StartCell(attributes);
  } else if (local == "v") {
    hasValue_ = true;
    collect_ = Collect::Value;
  } else if (local == "f") {
    hasFormula_ = true;
  } else if (local == "rPh") {
    // Phonetic guides hold a t element of their own; while the count is above zero it is not
    // collected, so the reading aid stays out of the cell's text.
    ++phonetic_;
  } else if (local == "t" && phonetic_ == 0) {
    collect_ = Collect::InlineText;
  }
}

void XlsxRows::EndElement(std::string_view name) {
  if (!inSheetData_) return;
  const std::string_view local = LocalName(name);
  if (local == "v" || local == "t") {
    collect_ = Collect::None;
  } else if (local == "rPh") {
    --phonetic_;
  } else if (local == "c") {
    EndCell();
  } else if (local == "row") {
    EndRow();
  }
}

// The parser may deliver one text in several calls, and rich text has several t elements, so
// pieces are appended: "Des" and "k" make "Desk". A piece that would take the row past its limit
// is dropped and the row marked, while parsing goes on.
void XlsxRows::Text(std::string_view text) {
  std::string* into = nullptr;
  if (collect_ == Collect::Value) into = &value_;
  if (collect_ == Collect::InlineText) into = &inlineText_;
  if (into == nullptr) return;
  if (rowTextBytes_ + into->size() + text.size() > kMostRowTextBytes) {
    NoteRowTooLong();
    return;
  }
  into->append(text);
}

void XlsxRows::EndRow() {
  inRow_ = false;
  // A row with a fault is queued even when it has no content, so that the fault is not lost; a row
  // with neither is dropped.
  if (rowHasContent_ || !row_.fault.empty()) {
    const long number = row_.row;
    ready_.push_back({std::move(row_)});
    // The first row queued is the headings. Until then no cell is left out, so the width reaches
    // the furthest column among its cells: cells in A and C give 3.
    if (!width_) width_ = ready_.back().record.cells.size();
    row_ = SheetRecord{};
    // The number outlives the record because a following row without r is counted from it.
    row_.row = number;
  }
  row_.cells.clear();
}

// For a row whose XML stops midway: it is queued with the cells that ended and the fault. An
// earlier fault stands, and between rows there is nothing to mark.
void XlsxRows::CutRowShort(const std::string& fault) {
  if (!inRow_) return;
  if (row_.fault.empty()) row_.fault = fault;
  EndRow();
}

void XlsxRows::NoteRowTooLong() {
  if (row_.fault.empty()) {
    row_.fault = kRowTextTooLong;
  }
}

void XlsxRows::StartRow(const XML_Char** attributes) {
  const long previous = row_.row;
  inRow_ = true;
  rowHasContent_ = false;
  row_.cells.clear();
  row_.fault.clear();
  rowTextBytes_ = 0;
  nextColumn_ = 0;
  const XML_Char* number = FindAttribute(attributes, "r");
  if (number == nullptr) {
    row_.row = previous + 1;
  } else {
    const auto index = Index(number);
    if (!index || *index < 1 || *index > static_cast<std::uint64_t>(kMostSheetRows)) {
      // Set before failing so that the message names the row by its place, one after the row
      // before, as the number given cannot be used.
      row_.row = previous + 1;
      Fail("row number " + Quoted(number) + " is not one from 1 to " +
           std::to_string(kMostSheetRows));
    }
    row_.row = static_cast<long>(*index);
  }
  // Reached by counting on: a row without r after row kMostSheetRows.
  if (row_.row > kMostSheetRows) Fail("a row past the last a sheet holds");
}

void XlsxRows::StartCell(const XML_Char** attributes) {
  const XML_Char* reference = FindAttribute(attributes, "r");
  if (reference == nullptr) {
    column_ = nextColumn_;
  } else {
    const auto position = ReadCellReference(reference, kMostSheetColumns, kMostSheetRows);
    if (!position) Fail("cell reference " + Quoted(reference) + " is not one a sheet has");
    // Just the column is taken; the row in the reference is not compared with the row being read.
    // Columns count from 0, so "C5" gives 2 and a next cell without a reference gets 3.
    column_ = position->column;
  }
  if (column_ >= kMostSheetColumns) Fail("a cell past the last column a sheet holds");
  const XML_Char* type = FindAttribute(attributes, "t");
  type_ = type != nullptr ? type : "n";
  const XML_Char* style = FindAttribute(attributes, "s");
  style_ = 0;
  if (style != nullptr) {
    const auto index = Index(style);
    // A style that is not a number or lies past the table leaves style 0 in force.
    if (index && *index < workbook_.dateStyles.size()) style_ = static_cast<long>(*index);
  }
  hasValue_ = false;
  hasFormula_ = false;
  value_.clear();
  inlineText_.clear();
  collect_ = Collect::None;
  phonetic_ = 0;
}

// Inline strings come first because their text is in t elements, not in v. An empty v counts as no
// value, except for str, whose saved result may be an empty text. A shared string past the table
// fails the sheet, while other values that cannot be read become Other with a description.
SheetCell XlsxRows::CellValue() const {
  if (type_ == "inlineStr") {
    std::string text = inlineText_;
    DecodeOoxmlEscapes(text);
    return {SheetCellKind::Text, std::move(text)};
  }
  if (!hasValue_ || (value_.empty() && type_ != "str")) {
    if (hasFormula_) return {SheetCellKind::Other, "a formula without a saved value"};
    return {};
  }
  if (type_ == "s") {
    const auto index = Index(value_);
    const auto text = index ? workbook_.strings.At(*index) : std::nullopt;
    if (!text) {
      Fail("cell " + CellReference(column_, row_.row) + ": shared string " + Quoted(value_) +
           ", but the table holds " + std::to_string(workbook_.strings.Count()));
    }
    return {SheetCellKind::Text, CellText::Shared(*text)};
  }
  if (type_ == "str") {
    std::string text = value_;
    DecodeOoxmlEscapes(text);
    return {SheetCellKind::Text, std::move(text)};
  }
  if (type_ == "b")
    return {SheetCellKind::Other, value_ == "1" || value_ == "true" ? "TRUE" : "FALSE"};
  if (type_ == "e") return {SheetCellKind::Other, value_};
  if (type_ == "d") {
    if (auto date = IsoDateAsDayFirst(value_, true)) return {SheetCellKind::Date, std::move(*date)};
    return {SheetCellKind::Other, "the date " + Quoted(value_)};
  }
  if (type_ != "n") return {SheetCellKind::Other, "a cell of type " + Quoted(type_)};
  const auto number = ReadCellNumber(value_);
  if (!number) return {SheetCellKind::Other, "the number " + Quoted(value_)};
  // Style 0 is looked up like the others, and the size test covers a workbook without styles.
  if (static_cast<std::size_t>(style_) < workbook_.dateStyles.size() &&
      workbook_.dateStyles[static_cast<std::size_t>(style_)]) {
    if (auto date = SerialAsDate(*number, workbook_.dateSystem)) {
      return {SheetCellKind::Date, std::move(*date)};
    }
    return {SheetCellKind::Other, SerialNotADate(*number, workbook_.dateSystem)};
  }
  return {SheetCellKind::Number, ShortestDecimal(*number)};
}

void XlsxRows::EndCell() {
  SheetCell cell = CellValue();
  // Measured again here because a shared string's length is unknown to Text: a v of "7" may stand
  // for thousands of bytes. Cells past the headings count too.
  if (rowTextBytes_ + cell.text.size() > kMostRowTextBytes) {
    NoteRowTooLong();
    cell = {};
  }
  rowTextBytes_ += cell.text.size();
  const bool empty = IsEmpty(cell);
  rowHasContent_ = rowHasContent_ || !empty;
  const auto column = static_cast<std::size_t>(column_);
  // Past the headings, an empty cell is the one the row is filled with, and a cell past their
  // columns is not the register's.
  const bool kept = !width_ || (column < *width_ && (!empty || column < row_.cells.size()));
  // With a width of 3 and one cell held, an empty cell in column 2 is skipped, since filling the
  // row adds it anyway. An empty cell in column 0 is stored, replacing what was there.
  if (kept) {
    if (row_.cells.size() <= column) row_.cells.resize(column + 1);
    row_.cells[column] = std::move(cell);
  }
  nextColumn_ = column_ + 1;
  collect_ = Collect::None;
}

}  // namespace depreciation
