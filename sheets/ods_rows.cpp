// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/ods_rows.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "schedule/errors.h"
#include "sheets/cell_values.h"
#include "sheets/sheet_reader.h"
#include "sheets/workbook_limits.h"

namespace depreciation {
namespace {

// The error values of OpenFormula, which Gnumeric saves as a formula's text result.
bool IsErrorValue(std::string_view text) {
  constexpr std::array<std::string_view, 7> kErrors{"#NULL!", "#DIV/0!", "#VALUE!", "#REF!",
                                                    "#NAME?", "#NUM!",   "#N/A"};
  return std::find(kErrors.begin(), kErrors.end(), text) != kErrors.end();
}

// An error cell without text is of kind Other, so it still counts as content.
bool IsEmpty(const SheetCell& cell) {
  return cell.kind == SheetCellKind::Text && cell.text.empty();
}

long Repeats(const XML_Char* count, long most) {
  return count == nullptr ? 1 : OdsRepeatCount(count, most);
}

}  // namespace

// Numbering goes on after the rows before this chunk; a width given at the start means the
// headings were read earlier.
OdsRows::OdsRows(std::string place, RowQueue& ready, Start start)
    : place_(std::move(place)), ready_(ready), width_(start.width), nextRow_(start.rowBefore + 1) {}

// Each call starts a new tally, and a limit of 0 means none.
void OdsRows::HoldAtMost(std::size_t bytes, XmlStream* stream) {
  mostBytes_ = bytes;
  heldBytes_ = 0;
  pause_ = stream;
}

// Attributes come as name and value pairs ended by a null. The returned pointer is the parser's
// and lasts only for the callback, so callers copy what they keep.
const XML_Char* OdsRows::Find(const XML_Char** attributes, OdsSpace space,
                              std::string_view local) const {
  for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
    if (namespaces_.IsAttribute(*attribute, space, local)) return attribute[1];
  }
  return nullptr;
}

// Throws for the sheet as a whole, unlike a fault stored in the row, which is queued with it while
// reading goes on.
void OdsRows::Fail(const std::string& why) const { throw SheetFault(place_, nextRow_, why); }

// The open cell is dropped without its value, but the row is queued even if it had no content,
// since a fault makes it count as not empty. An earlier fault is kept.
void OdsRows::CutRowShort(const std::string& fault) {
  if (!inRow_) return;
  inCell_ = false;
  if (row_.fault.empty()) row_.fault = fault;
  EndRow();
}

void OdsRows::StartElement(std::string_view name, const XML_Char** attributes) {
  ++depth_;
  // Declarations are taken before the name is looked at, because an element may use a prefix it
  // declares itself.
  for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
    namespaces_.Declare(attribute[0], attribute[1], depth_);
  }
  StartElementIn(name, attributes);
}

void OdsRows::EndElement(std::string_view name) {
  // The name is resolved while the element's own declarations still stand; undoing them first
  // could leave its prefix unbound.
  EndElementIn(name);
  namespaces_.End(depth_);
  --depth_;
}

void OdsRows::StartElementIn(std::string_view name, const XML_Char** attributes) {
  if (Is(name, OdsSpace::Table, "table")) {
    if (tableDepth_ == 0) {
      const XML_Char* tableName = Find(attributes, OdsSpace::Table, "name");
      sheetName_ = tableName != nullptr ? tableName : "";
    }
    ++tableDepth_;
    return;
  }
  // Inside a table nested in a cell the depth is 2 or more, so its rows and cells are not mistaken
  // for the sheet's.
  if (tableDepth_ != 1) return;
  if (!inRow_) {
    if (Is(name, OdsSpace::Table, "table-row")) StartRow(attributes);
    return;
  }
  if (!inCell_) {
    // Cells covered by a merged one are read like the others, so that those after them keep their
    // columns.
    if (Is(name, OdsSpace::Table, "table-cell") ||
        Is(name, OdsSpace::Table, "covered-table-cell")) {
      StartCell(attributes);
    }
    return;
  }
  // Paragraphs within a cell's note are skipped, so they do not become part of its text.
  if (Is(name, OdsSpace::Office, "annotation")) {
    ++noteDepth_;
  } else if (noteDepth_ > 0) {
    return;
  } else if (Is(name, OdsSpace::Text, "p") || Is(name, OdsSpace::Text, "h")) {
    // Paragraphs are joined by a line break, none before the first: "a" and "b" give "a\nb".
    if (paragraphDepth_ == 0 && paragraphs_++ > 0) AppendToCell("\n");
    ++paragraphDepth_;
  } else if (paragraphDepth_ > 0 && Is(name, OdsSpace::Text, "s")) {
    AppendSpaces(Repeats(Find(attributes, OdsSpace::Text, "c"), kMostRowTextBytes));
  } else if (paragraphDepth_ > 0 && Is(name, OdsSpace::Text, "tab")) {
    AppendToCell("\t");
  } else if (paragraphDepth_ > 0 && Is(name, OdsSpace::Text, "line-break")) {
    AppendToCell("\n");
  }
}

void OdsRows::EndElementIn(std::string_view name) {
  if (Is(name, OdsSpace::Table, "table")) {
    --tableDepth_;
    return;
  }
  if (tableDepth_ != 1 || !inRow_) return;
  if (inCell_) {
    if (Is(name, OdsSpace::Office, "annotation")) {
      --noteDepth_;
    } else if (noteDepth_ == 0 &&
               (Is(name, OdsSpace::Text, "p") || Is(name, OdsSpace::Text, "h"))) {
      --paragraphDepth_;
    } else if (Is(name, OdsSpace::Table, "table-cell") ||
               Is(name, OdsSpace::Table, "covered-table-cell")) {
      EndCell();
    }
    return;
  }
  if (Is(name, OdsSpace::Table, "table-row")) EndRow();
}

void OdsRows::Text(std::string_view text) {
  // Text between elements, such as the indentation of the XML, falls outside a paragraph and is
  // ignored.
  if (inCell_ && paragraphDepth_ > 0 && noteDepth_ == 0) AppendToCell(text);
}

void OdsRows::NoteRowTooLong() {
  if (row_.fault.empty()) row_.fault = kRowTextTooLong;
}

void OdsRows::AppendToCell(std::string_view text) {
  // A piece that does not fit is dropped whole and the fault noted; the row is still read to its
  // end, so the numbering stays right.
  if (rowTextBytes_ + text_.size() + text.size() > kMostRowTextBytes) {
    NoteRowTooLong();
    return;
  }
  text_ += text;
}

void OdsRows::AppendSpaces(long count) {
  // Counted before they are made: a count past the row's limit makes none.
  const auto spaces = static_cast<std::size_t>(count);
  if (rowTextBytes_ + text_.size() + spaces > kMostRowTextBytes) {
    NoteRowTooLong();
    return;
  }
  text_.append(spaces, ' ');
}

void OdsRows::StartRow(const XML_Char** attributes) {
  inRow_ = true;
  rowRepeat_ = Repeats(Find(attributes, OdsSpace::Table, "number-rows-repeated"), kMostSheetRows);
  // The last queued row was moved out of this record, so it is cleared before reuse.
  row_.cells.clear();
  row_.fault.clear();
  rowHasContent_ = false;
  row_.row = nextRow_;
  rowTextBytes_ = 0;
  column_ = 0;
}

void OdsRows::StartCell(const XML_Char** attributes) {
  inCell_ = true;
  cellRepeat_ =
      Repeats(Find(attributes, OdsSpace::Table, "number-columns-repeated"), kMostSheetColumns);
  const XML_Char* type = Find(attributes, OdsSpace::Office, "value-type");
  valueType_ = type != nullptr ? type : "";
  const XML_Char* value = nullptr;
  // Each type keeps its value in an attribute of its own; numbers, and cells without a type, use
  // the plain one.
  if (valueType_ == "date") {
    value = Find(attributes, OdsSpace::Office, "date-value");
  } else if (valueType_ == "boolean") {
    value = Find(attributes, OdsSpace::Office, "boolean-value");
  } else if (valueType_ == "string") {
    value = Find(attributes, OdsSpace::Office, "string-value");
  } else if (valueType_ == "time") {
    value = Find(attributes, OdsSpace::Office, "time-value");
  } else {
    value = Find(attributes, OdsSpace::Office, "value");
  }
  value_ = value != nullptr ? value : "";
  const XML_Char* extendedType = Find(attributes, OdsSpace::CalcExtension, "value-type");
  isError_ = extendedType != nullptr && std::string_view(extendedType) == "error";
  hasFormula_ = Find(attributes, OdsSpace::Table, "formula") != nullptr;
  text_.clear();
  paragraphs_ = 0;
  paragraphDepth_ = 0;
  noteDepth_ = 0;
}

SheetCell OdsRows::CellValue() const {
  // Tested first, because a cell marked as an error may also carry an ordinary value type.
  if (isError_) return {SheetCellKind::Other, text_};
  if (valueType_ == "float" || valueType_ == "percentage" || valueType_ == "currency") {
    const auto number = ReadCellNumber(value_);
    // An unreadable number is kept as a described value of kind Other, so that it is not taken for
    // a blank cell.
    if (!number) return {SheetCellKind::Other, "the number " + Quoted(value_)};
    return {SheetCellKind::Number, ShortestDecimal(*number)};
  }
  if (valueType_ == "date") {
    // A time of day is accepted and dropped: 2024-03-31T12:00:00 gives 31/03/2024.
    if (auto date = IsoDateAsDayFirst(value_, true)) return {SheetCellKind::Date, std::move(*date)};
    return {SheetCellKind::Other, "the date " + Quoted(value_)};
  }
  if (valueType_ == "boolean") return {SheetCellKind::Other, value_ == "true" ? "TRUE" : "FALSE"};
  if (valueType_ == "time") return {SheetCellKind::Other, "the time " + Quoted(value_)};
  // The attribute, when it has text, wins over the paragraphs shown in the cell.
  const std::string& text = valueType_ == "string" && !value_.empty() ? value_ : text_;
  // Only a formula's result counts as an error; "#N/A" typed as plain text stays text.
  if (hasFormula_ && IsErrorValue(text)) return {SheetCellKind::Other, text};
  return {SheetCellKind::Text, text};
}

void OdsRows::EndCell() {
  inCell_ = false;
  SheetCell cell = CellValue();
  if (IsEmpty(cell)) {
    column_ += cellRepeat_;  // blank cells are not kept: a row's last ones repeat by thousands
    return;
  }
  // Blank cells have returned before this test, so filler may run past the last column but content
  // may not.
  if (column_ + cellRepeat_ > kMostSheetColumns) Fail("a cell past the last column a sheet holds");
  rowHasContent_ = true;
  // The repetitions the row's text has room for; past the headings' columns they are counted,
  // not made.
  const std::size_t size = cell.text.size();
  const auto repeat = static_cast<std::size_t>(cellRepeat_);
  const std::size_t room =
      kMostRowTextBytes - std::min<std::size_t>(rowTextBytes_, kMostRowTextBytes);
  // A text of 10 bytes repeated 5 times with room for 35 is made 3 times, and the row is marked
  // too long. An empty text takes no room and must not be divided by.
  const std::size_t fitting = size == 0 ? repeat : std::min(repeat, room / size);
  if (fitting < repeat) NoteRowTooLong();
  rowTextBytes_ += fitting * size;
  const auto first = static_cast<std::size_t>(column_);
  // With headings 4 columns wide, a cell at column 2 repeated 5 times ends at 4, so two copies are
  // made; one starting past the width makes none.
  const std::size_t end = std::min(first + fitting, width_.value_or(first + fitting));
  if (end > first) {
    if (row_.cells.size() < end) row_.cells.resize(end);
    for (std::size_t column = first; column + 1 < end; ++column) row_.cells[column] = cell;
    row_.cells[end - 1] = std::move(cell);
  }
  // Advances by the full count, not by the copies made, so that later cells keep their columns.
  column_ += cellRepeat_;
}

void OdsRows::EndRow() {
  inRow_ = false;
  const bool empty = row_.fault.empty() && !rowHasContent_;
  if (!empty) {
    // Only rows with content or a fault are held to the limit; blank ones may run past it.
    if (nextRow_ + rowRepeat_ - 1 > kMostSheetRows) Fail("a row past the last a sheet holds");
    // Measured before the record is moved into the queue. A repeated row is counted once, as it is
    // held once.
    const std::size_t bytes = std::accumulate(
        row_.cells.begin(), row_.cells.end(),
        sizeof(RepeatedRow) + row_.cells.size() * sizeof(SheetCell),
        [](std::size_t sum, const SheetCell& cell) { return sum + cell.text.size(); });
    ready_.push_back({std::move(row_), rowRepeat_});
    // The first row queued is taken as the headings, and its last cell with content sets the width
    // for the rows after it.
    if (!width_) width_ = ready_.back().record.cells.size();
    heldBytes_ += bytes;
    if (mostBytes_ != 0 && heldBytes_ > mostBytes_) {
      // The row is already queued here. With a stream, parsing pauses and can go on from the next
      // row; the throw leaves the row number behind, so the chunk must be parsed anew.
      if (pause_ == nullptr) throw ChunkTooRich{};
      pause_->Pause();
    }
  }
  // Blank rows move the number on too. It stops one past the last row, so long blank runs cannot
  // make it grow without end.
  nextRow_ = std::min(nextRow_ + rowRepeat_, kMostSheetRows + 1);
}

}  // namespace depreciation
