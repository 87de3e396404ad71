// SPDX-License-Identifier: GPL-3.0-or-later
// The input's first byte sets how the rest is cut into reads; the rest is a register file. Runs
// the register into memory and checks that every record read is accounted for: written (its
// rows in the order of the file, as CSV that reads back) or reported on its own line; and that
// the year-end report of the register holds its identities.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "byte_source.h"
#include "csv_dialect.h"
#include "csv_reader.h"
#include "csv_writer.h"
#include "fuzz_check.h"
#include "io_errors.h"
#include "output_columns.h"
#include "register_columns.h"
#include "register_run.h"
#include "report_check.h"
#include "zip_archive.h"

namespace {

using namespace depreciation;

std::vector<std::string> Collapsed(const std::vector<std::string>& names) {
  std::vector<std::string> collapsed;
  std::unique_copy(names.begin(), names.end(), std::back_inserter(collapsed));
  return collapsed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return -1;
  const std::size_t pieceSize = 1 + data[0] % 16;
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Long lives are slow without finding more.
  if (file.size() > 4096) return -1;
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
  }

  // The same file read again in one piece: its records and their names.
  TextByteSource again(file);
  CsvReader reader(again, FindSeparator(file, "-"));
  CsvRecord record;
  Check(reader.Next(record), "headings", "read again");
  const RegisterColumns columns(record, "-");
  std::vector<AssetRecord> assets;
  while (reader.Next(record)) columns.Extract(record, assets.emplace_back());
  Check(summary.assets == assets.size(), "every record is an asset",
        std::to_string(summary.assets) + " of " + std::to_string(assets.size()));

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
    ++reports;
  }
  Check(reports == summary.failed, "a report for each failure", messages.Text());

  // The rest written: the CSV reads back, and its Asset column follows the file.
  std::vector<std::string> expectedNames;
  for (const AssetRecord& asset : assets) {
    if (failedLines.count(asset.line) == 0) expectedNames.push_back(asset.name);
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

  // The year-end report of the same register, in a year the last byte picks.
  CheckReport(file, pieceSize, assets, failedLines, 1990 + data[size - 1] % 50);
  return 0;
}
