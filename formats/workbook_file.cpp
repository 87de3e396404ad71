// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbook_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "int16_conversions.h"
#include "io_errors.h"
#include "utf8_text.h"

namespace depreciation {
namespace {

constexpr double kCentsPerUnit = 100.0;

std::string TemporaryFileBeside(const std::string& path) {
  std::string name = path + ".XXXXXX";
  const int descriptor = mkstemp(name.data());
  if (descriptor < 0) {
    throw OutputError("cannot write " + path + ": " + std::strerror(errno));
  }
  // The mode a newly created file gets, rather than mkstemp's owner-only one.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(descriptor, static_cast<mode_t>(0666) & ~mask);
  close(descriptor);
  return name;
}

}  // namespace

WorkbookFile::WorkbookFile(std::string path, std::span<const Column> columns)
    : library_(XlsxLibrary::Get()),
      path_(std::move(path)),
      columns_(columns),
      widths_(columns_.size(), 0) {
  temporaryPath_ = TemporaryFileBeside(path_);
  lxw_workbook_options options{};
  options.constant_memory = 1;  // rows go to a temporary file as they come, not into memory
  workbook_ = library_.workbookNewOpt(temporaryPath_.c_str(), &options);
  if (workbook_ != nullptr) sheet_ = library_.workbookAddWorksheet(workbook_, nullptr);
  if (sheet_ == nullptr) {
    std::remove(temporaryPath_.c_str());
    if (workbook_ != nullptr) library_.workbookFree(workbook_);
    throw OutputError("cannot write " + path_ + ": the workbook cannot be made");
  }
  try {
    WriteHeadings();
  } catch (...) {
    library_.workbookFree(workbook_);
    std::remove(temporaryPath_.c_str());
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
  if (workbook_ == nullptr) return;
  library_.workbookFree(workbook_);
  std::remove(temporaryPath_.c_str());
}

void WorkbookFile::Check(lxw_error error) const {
  if (error != LXW_NO_ERROR) {
    throw OutputError("cannot write " + path_ + ": " + library_.strerror(error));
  }
}

void WorkbookFile::AddRow(RowView cells) {
  if (row_ + 1 >= LXW_ROW_MAX) {
    throw OutputError("cannot write " + path_ + ": a sheet holds at most " +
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
  const auto sheetColumn = static_cast<lxw_col_t>(column);
  if (!number) {
    cellText_.assign(text);
    Check(library_.worksheetWriteString(sheet_, row_, sheetColumn, cellText_.c_str(), nullptr));
  } else if (columns_[column].kind == CellKind::Amount) {
    Check(library_.worksheetWriteNumber(
        sheet_, row_, sheetColumn, static_cast<double>(*number) / kCentsPerUnit, amountFormat_));
  } else {
    Check(library_.worksheetWriteNumber(sheet_, row_, sheetColumn, static_cast<double>(*number),
                                        nullptr));
  }
}

void WorkbookFile::Commit() {
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    // A little room beyond the widest text, as a spreadsheet's own fitting leaves.
    Check(library_.worksheetSetColumn(sheet_, static_cast<lxw_col_t>(column),
                                      static_cast<lxw_col_t>(column),
                                      static_cast<double>(widths_[column]) + 2, nullptr));
  }
  lxw_workbook* workbook = workbook_;
  workbook_ = nullptr;  // workbook_close frees it, whatever it returns
  const lxw_error error = library_.workbookClose(workbook);
  if (error != LXW_NO_ERROR) {
    std::remove(temporaryPath_.c_str());
    throw OutputError("cannot write " + path_ + ": " + library_.strerror(error));
  }
  if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
    const int cause = errno;
    std::remove(temporaryPath_.c_str());
    throw OutputError("cannot write " + path_ + ": " + std::strerror(cause));
  }
}

}  // namespace depreciation
