// SPDX-License-Identifier: GPL-3.0-or-later
// The input's first byte sets how the rest is cut into reads and which line ends it has (as
// given, or every LF a lone CR or a CRLF); the rest is a register file, in which the first byte
// 0x01 stands for a text one byte longer than the reader's limit, so that its record is past it.
// Runs the register into memory and checks that every record read is accounted for: written (its
// rows in the order of the file, as CSV that reads back; an asset without rows writes none) or
// reported on its own line; and that the year-end report of the register holds its identities.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "csv/csv_dialect.h"
#include "csv/csv_reader.h"
#include "csv/csv_writer.h"
#include "fuzz_check.h"
#include "io/byte_source.h"
#include "io/io_errors.h"
#include "register/output_columns.h"
#include "register/register_batch.h"
#include "register/register_columns.h"
#include "register/register_run.h"
#include "report_check.h"
#include "schedule/memory_list.h"
#include "zip/zip_archive.h"

namespace {

using namespace depreciation;

std::vector<std::string> Collapsed(const std::vector<std::string>& names) {
  std::vector<std::string> collapsed;
  std::unique_copy(names.begin(), names.end(), std::back_inserter(collapsed));
  return collapsed;
}

// The register file the fuzzer's bytes stand for (see the top of the file).
std::string RegisterFile(std::string_view bytes, std::uint8_t form) {
  // One is enough for a record past the limit. A text just within it would be written in every
  // row of its asset, hundreds of megabytes for a long life, and slow the fuzzer to a halt.
  constexpr int kMostLongTexts = 1;
  const std::string longText(kMostRecordBytes + 1, 'x');
  const std::string_view lineEnd = (form & 0x30) == 0x10   ? "\r"
                                   : (form & 0x30) == 0x20 ? "\r\n"
                                                           : "\n";
  std::string file;
  int longTexts = 0;
  for (const char c : bytes) {
    if (c == '\n') {
      file += lineEnd;
    } else if (c == '\x01' && longTexts < kMostLongTexts) {
      ++longTexts;
      file += longText;
    } else {
      file += c;
    }
  }
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return -1;
  // Long lives are slow without finding more.
  if (size - 1 > 4096) return -1;
  const std::string file =
      RegisterFile(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), data[0]);
  // A file with a text past the record limit is read in larger pieces: a byte at a time, its
  // megabyte takes the fuzzer's whole time.
  const std::size_t pieceSize = (1 + data[0] % 16) * (file.size() > 65536 ? 4096 : 1);
  // Workbooks have a target of their own (fuzz/workbook).
  if (LooksLikeZip(file)) return -1;

  TextByteSource source(file, pieceSize);
  RegisterSettings settings;
  settings.batch.fileName = "-";
  settings.batch.messagePrefix = "depreciation-schedule: ";
  settings.jobs = 2;
  MemoryOutput out;
  MemoryOutput messages;
  const std::vector<Column> outputColumns = ScheduleOutputColumns(true);
  CsvWriter writer(outputColumns, out);
  RegisterSummary summary;
  try {
    summary = RunRegister(source, settings, writer, messages);
  } catch (const UsageError&) {
    return 0;  // headings that do not do: nothing written
  } catch (const RunFailure& failure) {
    if (!failure.BeforeAnyOutput()) throw;
    return 0;  // headings that cannot be read: nothing written
  }

  // The same file read again in one piece: its records and their names.
  TextByteSource again(file);
  CsvReader reader(again, FindSeparator(file, "-"));
  CsvRecord record;
  Check(reader.Next(record), "headings", "read again");
  const RegisterColumns columns(record, "-");
  std::vector<AssetRecord> assets;
  std::map<long, std::size_t> recordsAt;  // the records each asset stands for, by its line
  std::size_t records = 0;
  while (reader.Next(record)) {
    AssetRecord& asset = assets.emplace_back();
    columns.Extract(record, asset);
    recordsAt[asset.line] = static_cast<std::size_t>(asset.recordCount);
    records += static_cast<std::size_t>(asset.recordCount);
  }
  // An unterminated quote counts every line it took in.
  Check(summary.assets == records, "every record is an asset",
        std::to_string(summary.assets) + " of " + std::to_string(records));

  // Each failure on its own line, naming a record's first line, in the order of the file.
  const std::string prefix = "depreciation-schedule: -:";
  std::set<long> failedLines;
  long previous = 0;
  std::size_t reports = 0;
  for (std::size_t start = 0; start < messages.Text().size();) {
    const std::size_t end = messages.Text().find('\n', start);
    Check(end != std::string::npos, "message ends its line", messages.Text().substr(start));
    const std::string_view line(messages.Text().data() + start, end - start);
    start = end + 1;
    if (!line.starts_with(prefix)) continue;  // a line break inside a name
    const long number = std::stol(std::string(line.substr(prefix.size())));
    Check(number > previous, "reports in order", std::string(line));
    previous = number;
    failedLines.insert(number);
    reports += recordsAt.count(number) != 0 ? recordsAt[number] : 1;
  }
  Check(reports == summary.failed, "a report for each failure", messages.Text());

  // The rest written: the CSV reads back, and its Asset column follows the file.
  // An asset with no rows (never depreciated, disposed of before use, its life spent in the
  // earlier books) writes none.
  std::vector<std::string> expectedNames;
  MemoryList list;
  CalculationRules rules = BatchRules(settings.batch);
  for (const AssetRecord& asset : assets) {
    if (failedLines.count(asset.line) != 0) continue;
    BatchResult ignored;
    if (WorkOutAsset(asset, settings.batch, rules, list, ignored) && list.Count() == 0) continue;
    expectedNames.push_back(asset.name);
  }
  TextByteSource written(out.Text());
  CsvReader output(written);
  std::vector<std::string> writtenNames;
  Check(output.Next(record), "heading line", "read back");
  while (output.Next(record)) {
    Check(record.fault.empty(), "output reads back", record.fault);
    Check(record.fields.size() == 7, "seven cells", std::to_string(record.fields.size()));
    writtenNames.push_back(record.fields[0]);
  }
  Check(Collapsed(writtenNames) == Collapsed(expectedNames), "rows of every asset not reported",
        std::to_string(writtenNames.size()) + " rows for " + std::to_string(expectedNames.size()));

  // The year-end report of the same register, in a year and under a year end the last byte picks.
  const unsigned month = 1 + data[size - 1] / 50 % 12;
  CheckReport(file, pieceSize, assets, 1990 + data[size - 1] % 50,
              month == 2 ? YearEnd() : YearEnd::LastDayOf(month));
  return 0;
}
