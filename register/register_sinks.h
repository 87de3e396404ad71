// SPDX-License-Identifier: GPL-3.0-or-later
// The register's output: CSV or an aligned table written batch by batch to a file, or a
// workbook; failed assets' messages to the error stream.
#pragma once

#include <memory>
#include <string>

#include "output_file.h"
#include "register_run.h"
#include "text_table.h"
#include "workbook_file.h"

namespace depreciation {

// CSV, or a table whose columns are as wide as the widest cell so far: each batch's rows are
// written when the next batch (or the Total row) has been fitted, so that the last rows and
// the Total line up, and a wider cell in a later batch widens its column from there on.
class TextRegisterSink final : public RegisterSink {
 public:
  TextRegisterSink(OutputFormat format, const OutputFile& out, const OutputFile& errors)
      : format_(format), out_(out), errors_(errors) {}
  void Begin() override {}
  void Write(const BatchResult& batch) override;
  void Finish(const YearTotals* totals) override;

 private:
  std::string& Block();  // the text to write, beginning with the headings before the first rows
  void AppendPendingRows(std::string& block);

  OutputFormat format_;
  const OutputFile& out_;
  const OutputFile& errors_;
  TableColumns columns_{kRegisterCellCount, 2};
  bool headingsWritten_ = false;
  bool headingsAligned_ = false;
  std::vector<RegisterRow> pendingRows_;
  std::string block_;
};

class WorkbookRegisterSink final : public RegisterSink {
 public:
  WorkbookRegisterSink(std::string path, const OutputFile& errors)
      : path_(std::move(path)), errors_(errors) {}
  void Begin() override;
  void Write(const BatchResult& batch) override;
  void Finish(const YearTotals* totals) override;

 private:
  std::string path_;
  const OutputFile& errors_;
  std::unique_ptr<WorkbookFile> workbook_;
};

// The columns of a register's workbook.
std::vector<WorkbookColumn> RegisterWorkbookColumns();

}  // namespace depreciation
