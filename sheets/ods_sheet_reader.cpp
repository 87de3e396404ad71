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
constexpr std::string_view kOfficeSpace = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kTableSpace = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kTextSpace = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kCalcExtensionSpace =
    "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";
// The rows parsed ahead of those handed out, at most.
constexpr std::size_t kMostReadyBytes = std::size_t{256} * 1024;
constexpr std::size_t kMostReadyRows = 256;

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

void OdsSheetReader::Declare(const XML_Char** attributes) {
  for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
    const std::string_view name(*attribute);
    if (name.front() != 'x' || !name.starts_with("xmlns")) continue;
    if (name.size() > 5 && name[5] != ':') continue;
    const std::string_view uri(attribute[1]);
    Space space = Space::Other;
    if (uri == kOfficeSpace) space = Space::Office;
    if (uri == kTableSpace) space = Space::Table;
    if (uri == kTextSpace) space = Space::Text;
    if (uri == kCalcExtensionSpace) space = Space::CalcExtension;
    bindings_.push_back(
        {std::string(name.substr(std::min<std::size_t>(name.size(), 6))), space, depth_});
  }
}

bool OdsSheetReader::Is(std::string_view name, Space space, std::string_view local) const {
  if (!name.ends_with(local)) return false;
  std::string_view prefix;
  if (name.size() > local.size()) {
    if (name[name.size() - local.size() - 1] != ':') return false;
    prefix = name.substr(0, name.size() - local.size() - 1);
  }
  // An attribute without a prefix is in no namespace, and none of those read is.
  const auto bound =
      std::find_if(bindings_.rbegin(), bindings_.rend(),
                   [prefix](const Binding& binding) { return binding.prefix == prefix; });
  return bound != bindings_.rend() && bound->space == space;
}

const XML_Char* OdsSheetReader::Find(const XML_Char** attributes, Space space,
                                     std::string_view local) const {
  for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
    const std::string_view name(*attribute);
    if (name.size() > local.size() && Is(name, space, local)) return attribute[1];
  }
  return nullptr;
}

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
  if (type != kSpreadsheetType) return false;
  source->ReadToEnd();
  return true;
}

OdsSheetReader::OdsSheetReader(const ZipArchive& archive, const WorkbookLimits& limits)
    : archive_(archive) {
  const std::string entry(kContentEntry);
  archive_.Check(entry, limits.sheetBytes);  // whole, before any row is handed on
  source_ = archive_.Open(entry, limits.sheetBytes);
  where_ = "cannot read " + archive_.Name() + ": " + entry;
  stream_ = std::make_unique<XmlStream>(*source_, where_, static_cast<XmlHandler&>(*this),
                                        XmlNames::AsWritten, 1, limits.xml);
  stream_->Parse();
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
  if (ready_.empty()) {
    source_->ReadToEnd();
    return false;
  }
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
  ++depth_;
  Declare(attributes);
  StartElementIn(name, attributes);
}

void OdsSheetReader::EndElement(std::string_view name) {
  EndElementIn(name);
  while (!bindings_.empty() && bindings_.back().depth == depth_) bindings_.pop_back();
  --depth_;
}

void OdsSheetReader::StartElementIn(std::string_view name, const XML_Char** attributes) {
  if (!inSpreadsheet_) {
    inSpreadsheet_ = Is(name, Space::Office, "spreadsheet");
    return;
  }
  if (Is(name, Space::Table, "table")) {
    if (tableDepth_ == 0) {
      const XML_Char* tableName = Find(attributes, Space::Table, "name");
      sheetName_ = tableName != nullptr ? tableName : "";
      stream_->Pause();  // the constructor reads this far, to know the sheet's name
    }
    ++tableDepth_;
    return;
  }
  if (tableDepth_ != 1) return;
  if (!inRow_) {
    if (Is(name, Space::Table, "table-row")) StartRow(attributes);
    return;
  }
  if (!inCell_) {
    if (Is(name, Space::Table, "table-cell") || Is(name, Space::Table, "covered-table-cell")) {
      StartCell(attributes);
    }
    return;
  }
  if (Is(name, Space::Office, "annotation")) {
    ++noteDepth_;
  } else if (noteDepth_ > 0) {
    return;
  } else if (Is(name, Space::Text, "p") || Is(name, Space::Text, "h")) {
    if (paragraphDepth_ == 0 && paragraphs_++ > 0) AppendToCell("\n");
    ++paragraphDepth_;
  } else if (paragraphDepth_ > 0 && Is(name, Space::Text, "s")) {
    AppendSpaces(RepeatCount(Find(attributes, Space::Text, "c"), kMostRowTextBytes));
  } else if (paragraphDepth_ > 0 && Is(name, Space::Text, "tab")) {
    AppendToCell("\t");
  } else if (paragraphDepth_ > 0 && Is(name, Space::Text, "line-break")) {
    AppendToCell("\n");
  }
}

void OdsSheetReader::EndElementIn(std::string_view name) {
  if (!inSpreadsheet_) return;
  if (Is(name, Space::Table, "table")) {
    if (--tableDepth_ == 0) stream_->Stop();  // the first table is the sheet read
    return;
  }
  if (tableDepth_ != 1 || !inRow_) return;
  if (inCell_) {
    if (Is(name, Space::Office, "annotation")) {
      --noteDepth_;
    } else if (noteDepth_ == 0 && (Is(name, Space::Text, "p") || Is(name, Space::Text, "h"))) {
      --paragraphDepth_;
    } else if (Is(name, Space::Table, "table-cell") ||
               Is(name, Space::Table, "covered-table-cell")) {
      EndCell();
    }
    return;
  }
  if (Is(name, Space::Table, "table-row")) EndRow();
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
  rowRepeat_ = RepeatCount(Find(attributes, Space::Table, "number-rows-repeated"), kMostSheetRows);
  row_.cells.clear();
  row_.fault.clear();
  rowHasContent_ = false;
  row_.row = nextRow_;
  rowTextBytes_ = 0;
  column_ = 0;
}

void OdsSheetReader::StartCell(const XML_Char** attributes) {
  inCell_ = true;
  cellRepeat_ =
      RepeatCount(Find(attributes, Space::Table, "number-columns-repeated"), kMostSheetColumns);
  const XML_Char* type = Find(attributes, Space::Office, "value-type");
  valueType_ = type != nullptr ? type : "";
  const XML_Char* value = nullptr;
  if (valueType_ == "date") {
    value = Find(attributes, Space::Office, "date-value");
  } else if (valueType_ == "boolean") {
    value = Find(attributes, Space::Office, "boolean-value");
  } else if (valueType_ == "string") {
    value = Find(attributes, Space::Office, "string-value");
  } else if (valueType_ == "time") {
    value = Find(attributes, Space::Office, "time-value");
  } else {
    value = Find(attributes, Space::Office, "value");
  }
  value_ = value != nullptr ? value : "";
  const XML_Char* extendedType = Find(attributes, Space::CalcExtension, "value-type");
  isError_ = extendedType != nullptr && std::string_view(extendedType) == "error";
  hasFormula_ = Find(attributes, Space::Table, "formula") != nullptr;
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
    const std::size_t bytes =
        sizeof(Repeated) + rowTextBytes_ + row_.cells.size() * sizeof(SheetCell);
    ready_.push_back({std::move(row_), rowRepeat_, bytes});
    readyBytes_ += bytes;
    // Until the headings are read, a row at a time: their width cuts the rows after them.
    if (!width_ || readyBytes_ >= kMostReadyBytes || ready_.size() >= kMostReadyRows) {
      stream_->Pause();
    }
  }
  nextRow_ = std::min(nextRow_ + rowRepeat_, kMostSheetRows + 1);
}

}  // namespace depreciation
