// SPDX-License-Identifier: GPL-3.0-or-later
#include "register_sinks.h"

namespace depreciation {

// Writes batches as CSV, an aligned table or workbook rows, and ends with a Total row when there
// is one. Text goes through one reused buffer, which Block empties on each call and starts with
// the headings once. The table holds a batch's rows back until the next call, so Finish must
// follow the last Write.
std::string& TextRegisterSink::Block() {
  block_.clear();
  if (!headingsWritten_) {
    headingsWritten_ = true;
    if (format_ == OutputFormat::Csv) {
      AppendCsvLine(block_, kRegisterHeadings);
    } else {
      columns_.Fit(kRegisterHeadings);
    }
  }
  return block_;
}

// The heading line waits for the first flush, when a batch or the Total row has already widened
// the columns; without any rows, Finish still writes it.
void TextRegisterSink::AppendPendingRows(std::string& block) {
  if (!headingsAligned_) {
    headingsAligned_ = true;
    columns_.AppendLine(block, kRegisterHeadings);
  }
  for (const RegisterRow& row : pendingRows_) columns_.AppendLine(block, row);
  pendingRows_.clear();
}

void TextRegisterSink::Write(const BatchResult& batch) {
  std::string& block = Block();
  if (format_ == OutputFormat::Csv) {
    block += batch.csv;
  } else {
    for (const RegisterRow& row : batch.rows) columns_.Fit(row);
    // This must come before the assignment below, which would overwrite rows not yet written.
    if (!pendingRows_.empty()) AppendPendingRows(block);
    if (!batch.rows.empty()) pendingRows_ = batch.rows;
  }
  if (!block.empty()) out_.Write(block);
  if (!batch.messages.empty()) errors_.Write(batch.messages);
}

void TextRegisterSink::Finish(const YearTotals* totals) {
  std::string& block = Block();
  // Null totals or a recorded overflow leave out the Total row alone; held rows are still written.
  const bool withTotal = totals != nullptr && totals->overflow.empty();
  const RegisterRow total = withTotal ? totals->Row() : RegisterRow{};
  if (format_ == OutputFormat::Csv) {
    if (withTotal) AppendCsvLine(block, total);
  } else {
    if (withTotal) columns_.Fit(total);
    AppendPendingRows(block);
    if (withTotal) columns_.AppendLine(block, total);
  }
  if (!block.empty()) out_.Write(block);
}

std::vector<WorkbookColumn> RegisterWorkbookColumns() {
  return {{kRegisterHeadings[0], CellType::Text},   {kRegisterHeadings[1], CellType::WholeNumber},
          {kRegisterHeadings[2], CellType::Amount}, {kRegisterHeadings[3], CellType::WholeNumber},
          {kRegisterHeadings[4], CellType::Amount}, {kRegisterHeadings[5], CellType::Amount},
          {kRegisterHeadings[6], CellType::Amount}};
}

void WorkbookRegisterSink::Begin() {
  workbook_ = std::make_unique<WorkbookFile>(path_, RegisterWorkbookColumns());
}

// Begin must have run, as workbook_ is null until then.
void WorkbookRegisterSink::Write(const BatchResult& batch) {
  for (const RegisterRow& row : batch.rows) workbook_->AddRow(row);
  if (!batch.messages.empty()) errors_.Write(batch.messages);
}

void WorkbookRegisterSink::Finish(const YearTotals* totals) {
  if (totals != nullptr && totals->overflow.empty()) workbook_->AddRow(totals->Row());
  workbook_->Commit();
}

}  // namespace depreciation
