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
#include "sheets/workbook_reader.h"
#include "zip/zip_archive.h"

namespace depreciation {
namespace {

constexpr std::size_t kFirstLook = 1 << 16;
constexpr std::size_t kLongestLook = std::size_t{1} << 24;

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
    if (!reader_.Next(record_)) return false;
    record.line = record_.line;
    record.cells = std::move(record_.fields);
    return true;
  }
  const std::string& Place() const override { return place_; }
  std::optional<char> Separator() const override { return separator_; }

 private:
  static char SeparatorOf(LookaheadSource& ahead, const RegisterReading& reading) {
    if (reading.separator) return *reading.separator;
    std::size_t look = kFirstLook;
    std::string_view start = ahead.Peek(look);
    while (!HeadingLineEnd(start) && start.size() == look && look < kLongestLook) {
      look *= 2;
      start = ahead.Peek(look);
    }
    return FindSeparator(start, reading.fileName);
  }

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
    if (!workbook_->Next(record_)) throw InputError(place_ + ": no headings: the sheet is empty");
    std::transform(record_.cells.begin(), record_.cells.end(), std::back_inserter(headings_),
                   [](const SheetCell& cell) { return cell.text.Copy(); });
  }

  const std::vector<std::string>& Headings() const override { return headings_; }
  bool Next(RegisterCellRecord& record) override {
    if (!workbook_->Next(record_)) return false;
    record.line = record_.row;
    record.cells.resize(record_.cells.size());
    for (std::size_t i = 0; i < record_.cells.size(); ++i) {
      record.cells[i] = record_.cells[i].text.Copy();
    }
    return true;
  }
  const std::string& Place() const override { return place_; }
  std::optional<char> Separator() const override { return std::nullopt; }

 private:
  std::unique_ptr<WorkbookReader> workbook_;
  std::string place_;
  std::vector<std::string> headings_;
  SheetRecord record_;
};

// The workbook's file: the one given, or the input copied to a temporary file (a zip archive's
// directory is at its end).
std::FILE* WorkbookFile(ByteSource& input, const RegisterReading& reading) {
  const auto cannot = [&reading] {
    return InputError("cannot read " + reading.fileName + ": " + std::strerror(errno));
  };
  if (reading.seekableDescriptor >= 0) {
    const int copy = dup(reading.seekableDescriptor);
    std::FILE* file = copy >= 0 ? fdopen(copy, "rb") : nullptr;
    if (file == nullptr) {
      if (copy >= 0) close(copy);
      throw cannot();
    }
    return file;
  }
  std::FILE* file = std::tmpfile();
  if (file == nullptr) throw cannot();
  std::vector<char> buffer(kFirstLook);
  try {
    for (std::size_t got = 0; (got = input.Read(buffer.data(), buffer.size())) > 0;) {
      if (std::fwrite(buffer.data(), 1, got, file) != got) throw cannot();
    }
    if (std::fflush(file) != 0) throw cannot();
  } catch (...) {
    std::fclose(file);
    throw;
  }
  return file;
}

}  // namespace

std::unique_ptr<RegisterCells> OpenRegisterCells(ByteSource& input,
                                                 const RegisterReading& reading) {
  try {
    auto ahead = std::make_unique<LookaheadSource>(input);
    if (LooksLikeZip(ahead->Peek(4))) {
      return std::make_unique<SheetCells>(
          WorkbookReader::OpenStream(WorkbookFile(*ahead, reading), reading.fileName,
                                     reading.parsers),
          reading.fileName);
    }
    return std::make_unique<CsvCells>(std::move(ahead), reading);
  } catch (RunFailure& failure) {
    // A register whose headings cannot be read fails before anything is shown.
    failure.NoteBeforeAnyOutput();
    throw;
  }
}

}  // namespace depreciation
