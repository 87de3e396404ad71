// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/ods_sheet_reader.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "io/io_errors.h"
#include "schedule/errors.h"
#include "sheets/cell_values.h"
#include "sheets/workbook_limits.h"

namespace depreciation {
namespace {

constexpr std::string_view kMimeTypeEntry = "mimetype";
constexpr std::string_view kContentEntry = "content.xml";
constexpr std::string_view kSpreadsheetType = "application/vnd.oasis.opendocument.spreadsheet";
constexpr std::string_view kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0 ";
constexpr std::string_view kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0 ";
constexpr std::string_view kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0 ";
constexpr std::string_view kCalcExtension =
    "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0 ";

bool Is(std::string_view name, std::string_view space, std::string_view local) {
  return name.size() == space.size() + local.size() && name.starts_with(space) &&
         name.ends_with(local);
}

const XML_Char* Find(const XML_Char** attributes, std::string_view space, std::string_view local) {
  for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
    if (Is(*attribute, space, local)) return attribute[1];
  }
  return nullptr;
}

// A repeat count, at least 1; a count past `most` stands for `most` + 1.
long RepeatCount(const XML_Char* text, long most) {
  if (text == nullptr) return 1;
  const std::string_view digits(text);
  long count = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (error == std::errc::result_out_of_range) return most + 1;
  if (error != std::errc() || end != digits.data() + digits.size() || count < 1) return 1;
  return std::min(count, most + 1);
}

// The error values of OpenFormula, which Gnumeric saves as a formula's text result.
bool IsErrorValue(std::string_view text) {
  constexpr std::array<std::string_view, 7> kErrors{"#NULL!", "#DIV/0!", "#VALUE!", "#REF!",
                                                    "#NAME?", "#NUM!",   "#N/A"};
  return std::find(kErrors.begin(), kErrors.end(), text) != kErrors.end();
}

bool IsEmpty(const SheetCell& cell) {
  return cell.kind == SheetCellKind::Text && cell.text.empty();
}

}  // namespace

bool IsOpenDocumentSpreadsheet(const ZipArchive& archive) {
  const std::string entry(kMimeTypeEntry);
  if (!archive.Has(entry)) return false;
  const auto source = archive.Open(entry, kMebibyte);
  std::string type(kSpreadsheetType.size() + 1, '\0');
  std::size_t got = 0;
  while (got < type.size()) {
    const std::size_t read = source->Read(type.data() + got, type.size() - got);
    if (read == 0) break;
    got += read;
  }
  type.resize(got);
  return type == kSpreadsheetType;
}

OdsSheetReader::OdsSheetReader(const ZipArchive& archive) : archive_(archive) {
  const std::string entry(kContentEntry);
  try {
    source_ = archive_.Open(entry, kMostSheetBytes);
  } catch (const InputError& error) {
    throw UsageError(error.what());
  }
  where_ = "cannot read " + archive_.Name() + ": " + entry;
  stream_ = std::make_unique<XmlStream>(*source_, where_, static_cast<XmlHandler&>(*this));
  try {
    stream_->Parse();
  } catch (const InputError& error) {
    throw UsageError(error.what());
  }
}

bool OdsSheetReader::Next(SheetRecord& record) {
  try {
    while (ready_.empty()) {
      if (!stream_->Parse()) break;
    }
  } catch (const SheetFault&) {
    throw;
  } catch (const InputError& error) {
    // Named by the row it stopped the reading in, wherever it came from.
    throw SheetFault(archive_.Name() + ":" + sheetName_, FaultRow(),
                     FaultWhy(error.what(), where_));
  }
  if (ready_.empty()) return false;
  Repeated& front = ready_.front();
  if (front.count == 1) {
    std::swap(record, front.record);
    ready_.pop_front();
  } else {
    record = front.record;
    --front.count;
    ++front.record.row;
  }
  return true;
}

void OdsSheetReader::Fail(const std::string& why) const {
  throw SheetFault(archive_.Name() + ":" + sheetName_, nextRow_, why);
}

void OdsSheetReader::StartElement(std::string_view name, const XML_Char** attributes) {
  if (!inSpreadsheet_) {
    inSpreadsheet_ = Is(name, kOffice, "spreadsheet");
    return;
  }
  if (Is(name, kTable, "table")) {
    if (tableDepth_ == 0) {
      const XML_Char* tableName = Find(attributes, kTable, "name");
      sheetName_ = tableName != nullptr ? tableName : "";
      stream_->Pause();  // the constructor reads this far, to know the sheet's name
    }
    ++tableDepth_;
    return;
  }
  if (tableDepth_ != 1) return;
  if (!inRow_) {
    if (Is(name, kTable, "table-row")) StartRow(attributes);
    return;
  }
  if (!inCell_) {
    if (Is(name, kTable, "table-cell") || Is(name, kTable, "covered-table-cell")) {
      StartCell(attributes);
    }
    return;
  }
  if (Is(name, kOffice, "annotation")) {
    ++noteDepth_;
  } else if (noteDepth_ > 0) {
    return;
  } else if (Is(name, kText, "p") || Is(name, kText, "h")) {
    if (paragraphDepth_ == 0 && paragraphs_++ > 0) AppendToCell("\n");
    ++paragraphDepth_;
  } else if (paragraphDepth_ > 0 && Is(name, kText, "s")) {
    AppendSpaces(RepeatCount(Find(attributes, kText, "c"), kMostRowTextBytes));
  } else if (paragraphDepth_ > 0 && Is(name, kText, "tab")) {
    AppendToCell("\t");
  } else if (paragraphDepth_ > 0 && Is(name, kText, "line-break")) {
    AppendToCell("\n");
  }
}

void OdsSheetReader::EndElement(std::string_view name) {
  if (!inSpreadsheet_) return;
  if (Is(name, kTable, "table")) {
    if (--tableDepth_ == 0) stream_->Stop();  // the first table is the sheet read
    return;
  }
  if (tableDepth_ != 1 || !inRow_) return;
  if (inCell_) {
    if (Is(name, kOffice, "annotation")) {
      --noteDepth_;
    } else if (noteDepth_ == 0 && (Is(name, kText, "p") || Is(name, kText, "h"))) {
      --paragraphDepth_;
    } else if (Is(name, kTable, "table-cell") || Is(name, kTable, "covered-table-cell")) {
      EndCell();
    }
    return;
  }
  if (Is(name, kTable, "table-row")) EndRow();
}

void OdsSheetReader::Text(std::string_view text) {
  if (inCell_ && paragraphDepth_ > 0 && noteDepth_ == 0) AppendToCell(text);
}

void OdsSheetReader::NoteRowTooLong() {
  if (row_.fault.empty()) row_.fault = kRowTextTooLong;
}

void OdsSheetReader::AppendToCell(std::string_view text) {
  if (rowTextBytes_ + text_.size() + text.size() > kMostRowTextBytes) {
    NoteRowTooLong();
    return;
  }
  text_ += text;
}

void OdsSheetReader::AppendSpaces(long count) {
  // Counted before they are made: a count past the row's limit makes none.
  const auto spaces = static_cast<std::size_t>(count);
  if (rowTextBytes_ + text_.size() + spaces > kMostRowTextBytes) {
    NoteRowTooLong();
    return;
  }
  text_.append(spaces, ' ');
}

void OdsSheetReader::StartRow(const XML_Char** attributes) {
  inRow_ = true;
  rowRepeat_ = RepeatCount(Find(attributes, kTable, "number-rows-repeated"), kMostSheetRows);
  row_.cells.clear();
  row_.fault.clear();
  rowHasContent_ = false;
  row_.row = nextRow_;
  rowTextBytes_ = 0;
  column_ = 0;
}

void OdsSheetReader::StartCell(const XML_Char** attributes) {
  inCell_ = true;
  cellRepeat_ = RepeatCount(Find(attributes, kTable, "number-columns-repeated"), kMostSheetColumns);
  const XML_Char* type = Find(attributes, kOffice, "value-type");
  valueType_ = type != nullptr ? type : "";
  const XML_Char* value = nullptr;
  if (valueType_ == "date") {
    value = Find(attributes, kOffice, "date-value");
  } else if (valueType_ == "boolean") {
    value = Find(attributes, kOffice, "boolean-value");
  } else if (valueType_ == "string") {
    value = Find(attributes, kOffice, "string-value");
  } else if (valueType_ == "time") {
    value = Find(attributes, kOffice, "time-value");
  } else {
    value = Find(attributes, kOffice, "value");
  }
  value_ = value != nullptr ? value : "";
  const XML_Char* extendedType = Find(attributes, kCalcExtension, "value-type");
  isError_ = extendedType != nullptr && std::string_view(extendedType) == "error";
  hasFormula_ = Find(attributes, kTable, "formula") != nullptr;
  text_.clear();
  paragraphs_ = 0;
  paragraphDepth_ = 0;
  noteDepth_ = 0;
}

SheetCell OdsSheetReader::CellValue() const {
  if (isError_) return {SheetCellKind::Other, text_};
  if (valueType_ == "float" || valueType_ == "percentage" || valueType_ == "currency") {
    const auto number = ReadCellNumber(value_);
    if (!number) return {SheetCellKind::Other, "the number " + Quoted(value_)};
    return {SheetCellKind::Number, ShortestDecimal(*number)};
  }
  if (valueType_ == "date") {
    if (auto date = IsoDateAsDayFirst(value_, true)) return {SheetCellKind::Date, std::move(*date)};
    return {SheetCellKind::Other, "the date " + Quoted(value_)};
  }
  if (valueType_ == "boolean") return {SheetCellKind::Other, value_ == "true" ? "TRUE" : "FALSE"};
  if (valueType_ == "time") return {SheetCellKind::Other, "the time " + Quoted(value_)};
  const std::string& text = valueType_ == "string" && !value_.empty() ? value_ : text_;
  if (hasFormula_ && IsErrorValue(text)) return {SheetCellKind::Other, text};
  return {SheetCellKind::Text, text};
}

void OdsSheetReader::EndCell() {
  inCell_ = false;
  SheetCell cell = CellValue();
  if (IsEmpty(cell)) {
    column_ += cellRepeat_;  // blank cells are not kept: a row's last ones repeat by thousands
    return;
  }
  if (column_ + cellRepeat_ > kMostSheetColumns) Fail("a cell past the last column a sheet holds");
  rowHasContent_ = true;
  // The repetitions the row's text has room for; past the headings' columns they are counted,
  // not made.
  const std::size_t size = cell.text.size();
  const auto repeat = static_cast<std::size_t>(cellRepeat_);
  const std::size_t room =
      kMostRowTextBytes - std::min<std::size_t>(rowTextBytes_, kMostRowTextBytes);
  const std::size_t fitting = size == 0 ? repeat : std::min(repeat, room / size);
  if (fitting < repeat) NoteRowTooLong();
  rowTextBytes_ += fitting * size;
  const auto first = static_cast<std::size_t>(column_);
  const std::size_t end = std::min(first + fitting, width_.value_or(first + fitting));
  if (end > first) {
    if (row_.cells.size() < end) row_.cells.resize(end);
    for (std::size_t column = first; column + 1 < end; ++column) row_.cells[column] = cell;
    row_.cells[end - 1] = std::move(cell);
  }
  column_ += cellRepeat_;
}

void OdsSheetReader::EndRow() {
  inRow_ = false;
  const bool empty = row_.fault.empty() && !rowHasContent_;
  if (!empty) {
    if (nextRow_ + rowRepeat_ - 1 > kMostSheetRows) Fail("a row past the last a sheet holds");
    ready_.push_back({std::move(row_), rowRepeat_});
    stream_->Pause();
  }
  nextRow_ = std::min(nextRow_ + rowRepeat_, kMostSheetRows + 1);
}

}  // namespace depreciation
