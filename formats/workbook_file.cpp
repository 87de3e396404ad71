// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbook_file.h"

#include <algorithm>

#include "errors.h"
#include "file_size_limit.h"
#include "int16_conversions.h"
#include "io_errors.h"
#include "utf8_text.h"

namespace depreciation {
namespace {

constexpr double kCentsPerUnit = 100.0;

}  // namespace

std::optional<std::string> WorkbookCellProblem(const Column& column, std::string_view text,
                                               std::optional<std::int64_t> number) {
  if (number && column.kind == CellKind::Amount &&
      (*number >= kWorkbookCentsLimit || *number <= -kWorkbookCentsLimit)) {
    return Quoted(text) + " is too large for a workbook number: spreadsheets keep 15 digits";
  }
  if (!number && text.size() > kMostCellCharacters) {
    const std::size_t length = HasControls(text, KeptControls::TabAndLineEnds)
                                   ? Utf16Length(EscapeControls(text, KeptControls::TabAndLineEnds))
                                   : Utf16Length(text);
    if (length > kMostCellCharacters) {
      return Quoted(text) + " is longer than a workbook cell holds (" +
             DecimalText(static_cast<std::int64_t>(kMostCellCharacters)) + " characters)";
    }
  }
  return std::nullopt;
}

WorkbookFile::WorkbookFile(const ReplacedFile& file, std::span<const Column> columns)
    : library_(XlsxLibrary::Get()),
      name_(file.Name()),
      columns_(columns),
      widths_(columns_.size(), 0) {
  lxw_workbook_options options{};
  options.constant_memory = 1;  // rows go to a temporary file as they come, not into memory
  // The library's temporary files on the workbook's own file system: if they fill it, writing
  // the workbook beside them fails too, and is told, rather than packing a cut-off sheet.
  const std::string& temporary = file.TemporaryPath();
  const std::size_t slash = temporary.rfind('/');
  temporaryFolder_ = slash == 0 ? std::string(1, '/') : temporary.substr(0, slash);
  options.tmpdir = temporaryFolder_.data();
  workbook_ = library_.workbookNewOpt(file.TemporaryPath().c_str(), &options);
  if (workbook_ != nullptr) sheet_ = library_.workbookAddWorksheet(workbook_, nullptr);
  if (sheet_ == nullptr) {
    if (workbook_ != nullptr) library_.workbookFree(workbook_);
    workbook_ = nullptr;
    throw OutputError("cannot write " + name_ + ": the workbook cannot be made");
  }
  try {
    WriteHeadings();
  } catch (...) {
    library_.workbookFree(workbook_);
    throw;
  }
}

void WorkbookFile::WriteHeadings() {
  lxw_format* bold = library_.workbookAddFormat(workbook_);
  library_.formatSetBold(bold);
  amountFormat_ = library_.workbookAddFormat(workbook_);
  library_.formatSetNumFormat(amountFormat_, "#,###.00");
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    const std::string heading(columns_[column].heading);
    Check(library_.worksheetWriteString(sheet_, 0, static_cast<lxw_col_t>(column), heading.c_str(),
                                        bold));
    widths_[column] = DisplayWidth(heading);
  }
  library_.worksheetFreezePanes(sheet_, 1, 0);
}

WorkbookFile::~WorkbookFile() {
  if (workbook_ != nullptr) library_.workbookFree(workbook_);
}

void WorkbookFile::LimitReached() const {
  throw OutputError("cannot write " + name_ + ": the file size limit (ulimit -f) was reached");
}

void WorkbookFile::Check(lxw_error error) const {
  if (error != LXW_NO_ERROR) {
    throw OutputError("cannot write " + name_ + ": " + library_.strerror(error));
  }
}

void WorkbookFile::AddRow(RowView cells) {
  if (FileSizeLimitReached()) LimitReached();
  if (row_ + 1 >= LXW_ROW_MAX) {
    throw OutputError("cannot write " + name_ + ": a sheet holds at most " +
                      DecimalText(LXW_ROW_MAX - 1) + " rows below its headings");
  }
  ++row_;
  for (std::size_t column = 0; column < cells.size() && column < columns_.size(); ++column) {
    AddCell(column, cells.Text(column), cells.Number(column));
  }
}

void WorkbookFile::Widen(std::span<const std::size_t> widths) {
  for (std::size_t i = 0; i < widths.size() && i < widths_.size(); ++i) {
    widths_[i] = std::max(widths_[i], widths[i]);
  }
}

void WorkbookFile::AddCell(std::size_t column, std::string_view text,
                           std::optional<std::int64_t> number) {
  if (text.empty()) return;
  if (const auto problem = WorkbookCellProblem(columns_[column], text, number)) {
    throw OutputError("cannot write " + name_ + ": " + std::string(columns_[column].heading) +
                      ": " + *problem);
  }
  const auto sheetColumn = static_cast<lxw_col_t>(column);
  if (!number) {
    // XML carries no NUL and few other control characters, and the library takes C strings.
    if (HasControls(text, KeptControls::TabAndLineEnds)) {
      cellText_ = EscapeControls(text, KeptControls::TabAndLineEnds);
    } else {
      cellText_.assign(text);
    }
    Check(library_.worksheetWriteString(sheet_, row_, sheetColumn, cellText_.c_str(), nullptr));
  } else if (columns_[column].kind == CellKind::Amount) {
    // Below 10^15 cents both the cents and the quotient are exact in a double's 53 bits, so the
    // number is the nearest a spreadsheet can hold and shows back as the same 15 digits.
    Check(library_.worksheetWriteNumber(
        sheet_, row_, sheetColumn, static_cast<double>(*number) / kCentsPerUnit, amountFormat_));
  } else {
    Check(library_.worksheetWriteNumber(sheet_, row_, sheetColumn, static_cast<double>(*number),
                                        nullptr));
  }
}

void WorkbookFile::Close() {
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    const std::size_t most = columns_[column].mostWidth;
    const std::size_t width = most != 0 ? std::min(widths_[column], most) : widths_[column];
    // A little room beyond the widest text, as a spreadsheet's own fitting leaves.
    Check(library_.worksheetSetColumn(sheet_, static_cast<lxw_col_t>(column),
                                      static_cast<lxw_col_t>(column),
                                      static_cast<double>(width) + 2, nullptr));
  }
  lxw_workbook* workbook = workbook_;
  workbook_ = nullptr;  // workbook_close frees it, whatever it returns
  Check(library_.workbookClose(workbook));
  if (FileSizeLimitReached()) LimitReached();
}

}  // namespace depreciation
