// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_cells.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "csv/csv_dialect.h"
#include "csv/csv_reader.h"
#include "io/io_errors.h"
#include "io/lookahead_source.h"
#include "register/register_records.h"
#include "sheets/workbook_reader.h"
#include "zip/zip_archive.h"

namespace depreciation {
namespace {

// Takes the first record as the headings when made, so Next begins with the first record after
// them.
class CsvCells final : public RegisterCells {
 public:
  // The separator is found from the start of the input, then the headings read.
  CsvCells(std::unique_ptr<LookaheadSource> ahead, const RegisterReading& reading)
      : ahead_(std::move(ahead)),
        separator_(SeparatorOf(*ahead_, reading)),
        reader_(*ahead_, separator_),
        place_(reading.fileName) {
    CsvRecord headings;
    if (!reader_.Next(headings)) throw InputError(place_ + ": no headings: the file is empty");
    headings_ = std::move(headings.fields);
  }

  const std::vector<std::string>& Headings() const override { return headings_; }
  bool Next(RegisterCellRecord& record) override {
    // Only the end of the input is looked at, not the record's fault: a malformed record is shown
    // with the cells it has.
    if (!reader_.Next(record_)) return false;
    record.line = record_.line;
    // The texts are moved out, not copied; record_ is filled anew by the next read.
    record.cells = std::move(record_.fields);
    return true;
  }
  const std::string& Place() const override { return place_; }
  std::optional<char> Separator() const override { return separator_; }

 private:
  // Members are made in the order declared here: the separator is found in *ahead_, and reader_
  // needs both. Another order would use one before it is made.
  std::unique_ptr<LookaheadSource> ahead_;
  char separator_;
  CsvReader reader_;
  std::string place_;
  std::vector<std::string> headings_;
  CsvRecord record_;
};

class SheetCells final : public RegisterCells {
 public:
  SheetCells(std::unique_ptr<WorkbookReader> workbook, const std::string& fileName)
      : workbook_(std::move(workbook)), place_(fileName + ":" + workbook_->SheetName()) {
    // The first row is read into record_, which Next uses again for each row, so the headings are
    // copied out of it.
    if (!workbook_->Next(record_)) throw InputError(place_ + ": no headings: the sheet is empty");
    std::transform(record_.cells.begin(), record_.cells.end(), std::back_inserter(headings_),
                   [](const SheetCell& cell) { return cell.text.Copy(); });
  }

  const std::vector<std::string>& Headings() const override { return headings_; }
  bool Next(RegisterCellRecord& record) override {
    if (!workbook_->Next(record_)) return false;
    record.line = record_.row;
    // Fitted to this row, so a row shorter than the one before keeps none of its cells.
    record.cells.resize(record_.cells.size());
    for (std::size_t i = 0; i < record_.cells.size(); ++i) {
      record.cells[i] = record_.cells[i].text.Copy();
    }
    return true;
  }
  const std::string& Place() const override { return place_; }
  std::optional<char> Separator() const override { return std::nullopt; }

 private:
  // Declared before place_, which asks it for the sheet's name; by then the constructor's own
  // pointer has been moved from.
  std::unique_ptr<WorkbookReader> workbook_;
  std::string place_;
  std::vector<std::string> headings_;
  SheetRecord record_;
};

}  // namespace

std::unique_ptr<RegisterCells> OpenRegisterCells(ByteSource& input,
                                                 const RegisterReading& reading) {
  try {
    auto ahead = std::make_unique<LookaheadSource>(input);
    // The first bytes decide, not the file's name: a workbook is a ZIP archive, and whatever does
    // not look like one is read as CSV.
    if (LooksLikeZip(ahead->Peek(4))) {
      return std::make_unique<SheetCells>(
          WorkbookReader::OpenStream(OpenWorkbookFile(*ahead, reading), reading.fileName,
                                     reading.parsers),
          reading.fileName);
    }
    return std::make_unique<CsvCells>(std::move(ahead), reading);
  } catch (RunFailure& failure) {
    // A register whose headings cannot be read fails before anything is shown.
    failure.NoteBeforeAnyOutput();
    // Throws on the same exception, caught by reference, so the note just made goes with it.
    throw;
  }
}

}  // namespace depreciation
