// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_records.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "csv/csv_dialect.h"
#include "csv/csv_reader.h"
#include "io/io_errors.h"
#include "io/lookahead_source.h"
#include "register/read_ahead_records.h"
#include "sheets/sheet_reader.h"
#include "sheets/workbook_reader.h"
#include "text/size_text.h"
#include "zip/zip_archive.h"

namespace depreciation {
namespace {

constexpr std::size_t kFirstLook = 1 << 16;
// The most read ahead for the heading line: past it the separator is found from what was seen.
constexpr std::size_t kLongestLook = std::size_t{1} << 24;
// Parsers past four gain little on a sheet: its XML is then expanded and cut as fast as read.
constexpr unsigned kMostParsers = 4;
constexpr std::string_view kOldExcelSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// The heading record read by `next`: a file that has none is one the run cannot work from.
template <typename Next>
void ReadHeadingRecord(Next&& next, const std::string& place, std::string_view what) {
  if (!next()) throw InputError(place + ": no headings: the " + std::string(what) + " is empty");
}

class CsvRecords final : public RegisterRecords {
 public:
  CsvRecords(LookaheadSource& input, char separator, const RegisterReading& reading)
      : reader_(input, separator), place_(reading.fileName), columns_(ReadHeadings(reading)) {}

  bool Next(AssetRecord& asset) override {
    if (!reader_.Next(record_)) return false;
    columns_.Extract(record_, asset);
    return true;
  }
  const std::string& Place() const override { return place_; }
  const RegisterColumns& Columns() const override { return columns_; }

 private:
  RegisterColumns ReadHeadings(const RegisterReading& reading) {
    ReadHeadingRecord([&] { return reader_.Next(record_); }, place_, "file");
    return {record_, place_, reading.dialect, reading.columns};
  }

  CsvReader reader_;
  std::string place_;
  CsvRecord record_;
  RegisterColumns columns_;
};

class SheetRecords final : public RegisterRecords {
 public:
  SheetRecords(std::unique_ptr<WorkbookReader> workbook, const RegisterReading& reading)
      : workbook_(std::move(workbook)),
        place_(reading.fileName + ":" + workbook_->SheetName()),
        columns_(ReadHeadings(reading)) {}

  bool Next(AssetRecord& asset) override {
    if (ended_) return false;
    try {
      if (!workbook_->Next(record_)) return false;
    } catch (const SheetFault& fault) {
      // The assets before it stand; the rest of the sheet is lost, and told as one failure.
      ended_ = true;
      asset = AssetRecord{};
      asset.line = fault.Row();
      asset.fault =
          "the sheet could not be read past row " + GroupedDigits(fault.Row()) + ": " + fault.Why();
      asset.faultOfTheFile = true;
      return true;
    }
    columns_.Extract(record_, asset);
    return true;
  }
  const std::string& Place() const override { return place_; }
  const RegisterColumns& Columns() const override { return columns_; }

 private:
  static std::string GroupedDigits(long number) {
    std::string digits = std::to_string(number);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
      digits.insert(static_cast<std::size_t>(at), 1, ',');
    }
    return digits;
  }

  RegisterColumns ReadHeadings(const RegisterReading& reading) {
    ReadHeadingRecord([&] { return workbook_->Next(record_); }, place_, "sheet");
    CsvRecord headings;
    headings.line = record_.row;
    headings.fault = record_.fault;
    for (const SheetCell& cell : record_.cells) headings.fields.push_back(cell.text.Copy());
    return {headings, place_, reading.dialect, reading.columns};
  }

  std::unique_ptr<WorkbookReader> workbook_;
  std::string place_;
  SheetRecord record_;
  RegisterColumns columns_;
  bool ended_ = false;
};

// The folder for a workbook read from standard input: TMPDIR, as every program takes it.
std::string SpoolFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// A file with no name in `folder` for a copy of standard input; a named one removed at once
// where the file system has no nameless files.
int NamelessFile(const std::string& folder) {
  const int descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (descriptor >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return descriptor;
  std::string named = folder + "/.register-XXXXXX";
  const int made = ::mkostemp(named.data(), O_CLOEXEC);
  if (made >= 0) ::unlink(named.c_str());
  return made;
}

}  // namespace

// A workbook on standard input is copied to a file in TMPDIR first, once its first bytes say it
// is a zip archive (a zip archive's directory is at its end); no further than the largest
// archive the workbook limits let through.
std::FILE* OpenWorkbookFile(LookaheadSource& input, const RegisterReading& reading) {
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
  const std::string folder = SpoolFolder();
  const auto cannotKeep = [&] {
    return ResourceError("cannot read " + reading.fileName + ": cannot keep a copy in " + folder +
                         " (TMPDIR): " + std::strerror(errno));
  };
  const int descriptor = NamelessFile(folder);
  std::FILE* file = descriptor >= 0 ? fdopen(descriptor, "w+b") : nullptr;
  if (file == nullptr) {
    if (descriptor >= 0) close(descriptor);
    throw cannotKeep();
  }
  std::vector<char> buffer(kFirstLook);
  try {
    std::uint64_t copied = 0;
    for (;;) {
      const std::size_t got = input.Read(buffer.data(), buffer.size());
      if (got == 0) break;
      copied += got;
      if (copied > reading.mostSpooledBytes) {
        throw ResourceError("cannot read " + reading.fileName +
                            ": a workbook on standard input of more than " +
                            SizeText(reading.mostSpooledBytes) +
                            ", more than the parts this program reads of one can fill");
      }
      if (std::fwrite(buffer.data(), 1, got, file) != got) throw cannotKeep();
    }
    if (std::fflush(file) != 0) throw cannotKeep();
  } catch (...) {
    std::fclose(file);
    throw;
  }
  return file;
}

char SeparatorOf(LookaheadSource& input, const RegisterReading& reading) {
  if (reading.separator) return *reading.separator;
  std::size_t look = kFirstLook;
  std::string_view start = input.Peek(look);
  while (!HeadingLineEnd(start) && start.size() == look && look < kLongestLook) {
    look *= 2;
    start = input.Peek(look);
  }
  return FindSeparator(start, reading.fileName);
}

std::unique_ptr<RegisterRecords> OpenRegisterRecords(ByteSource& input,
                                                     const RegisterReading& reading) {
  // Held by the records it makes, so it lives as long as they do.
  struct Opened final : RegisterRecords {
    explicit Opened(ByteSource& source) : ahead(source) {}
    bool Next(AssetRecord& asset) override { return records->Next(asset); }
    const std::string& Place() const override { return records->Place(); }
    const RegisterColumns& Columns() const override { return records->Columns(); }
    LookaheadSource ahead;
    std::unique_ptr<RegisterRecords> records;
  };
  auto opened = std::make_unique<Opened>(input);
  try {
    LookaheadSource& ahead = opened->ahead;
    const std::string_view head = ahead.Peek(kOldExcelSignature.size());
    if (LooksLikeZip(head)) {
      opened->records = std::make_unique<ReadAheadRecords>(std::make_unique<SheetRecords>(
          WorkbookReader::OpenStream(OpenWorkbookFile(ahead, reading), reading.fileName,
                                     std::min(reading.parsers, kMostParsers)),
          reading));
      return opened;
    }
    if (head == kOldExcelSignature) {
      throw InputError(reading.fileName +
                       ": an Excel 97-2003 workbook (.xls), which this program does not read; "
                       "save it as xlsx, OpenDocument or CSV");
    }
    const char separator = SeparatorOf(ahead, reading);
    opened->records = std::make_unique<CsvRecords>(ahead, separator, reading);
  } catch (RunFailure& failure) {
    // A register whose headings cannot be read fails before anything is written.
    failure.NoteBeforeAnyOutput();
    throw;
  }
  return opened;
}

}  // namespace depreciation
