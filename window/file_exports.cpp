// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/file_exports.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/io_errors.h"
#include "register/fiscal_year.h"
#include "register/journal_run.h"
#include "register/movement_report.h"
#include "register/output_columns.h"
#include "register/schedule_output.h"
#include "schedule/calculate_schedule.h"
#include "writers/row_writers.h"

namespace depreciation {

// Writes schedules, register runs, movement reports and journals to a path the user picked,
// replacing the old file only once the new one is complete. The format comes from the ending of
// the file name. The register exports go through ExportRun, which opens the input, prepares the
// settings and calls the given run inside ExportFile; a single schedule is calculated first and
// then goes to ExportFile directly. ExportFile commits last, so an exception from a writer or run
// leaves the destination as it was.
OutputFormat FormatOfFileName(const QString& path) {
  if (path.endsWith(".csv", Qt::CaseInsensitive)) return OutputFormat::Csv;
  if (path.endsWith(".xlsx", Qt::CaseInsensitive)) return OutputFormat::Workbook;
  return OutputFormat::Table;
}

// Case is ignored, so "JOURNAL.CSV" gives Csv; a name with neither ending, even "run.xlsx", falls
// through to Ledger.
JournalFormat JournalFormatOfFileName(const QString& path) {
  if (path.endsWith(".csv", Qt::CaseInsensitive)) return JournalFormat::Csv;
  if (path.endsWith(".beancount", Qt::CaseInsensitive)) return JournalFormat::Beancount;
  return JournalFormat::Ledger;
}

namespace {

// What the window writes beside a file while it is exported or saved: a short temporary name
// where the file system has no nameless files, and never an incomplete file.
ReplacementNames ExportNames() { return {".export-XXXXXX", "", "", 0, nullptr, true, "file"}; }

}  // namespace

void ExportFile(const std::string& path, OutputFormat format, int inputDescriptor,
                const std::function<void(const Output& out, const ReplacedFile* workbook)>& write) {
  ReplacedFile file(path, path, inputDescriptor, ExportNames());
  if (format == OutputFormat::Workbook) {
    // A workbook is written through `file`, so the text output is only there to fill the
    // parameter.
    const MemoryOutput none;
    write(none, &file);
  } else {
    const OutputFile out(file.Descriptor(), path);
    write(out, nullptr);
    // The data must reach the disk before the commit puts it in place. EINVAL means the descriptor
    // does not support syncing, which is no failed write.
    if (fsync(file.Descriptor()) != 0 && errno != EINVAL) {
      throw OutputError("cannot write " + path + ": " + std::strerror(errno));
    }
  }
  // Reached only when nothing above threw.
  file.Commit();
}

void ExportSchedule(const std::string& path, OutputFormat format, InputFields& fields,
                    const CalculationRules& rules) {
  MemoryList list;
  CalculationRules scheduleRules = rules;
  scheduleRules.recordWorkings = false;
  // Runs before ExportFile, so a ScheduleError leaves the destination untouched.
  CalculateSchedule(fields, list, scheduleRules);
  // No input file is open here, hence -1.
  ExportFile(path, format, -1, [&](const Output& out, const ReplacedFile* workbook) {
    const std::vector<Column> columns = ScheduleOutputColumns(false, false);
    WriteSchedule(
        list, *MakeRowWriter(format, columns, out, workbook, RowFlow::Whole, kSchedulePageHeader),
        false);
  });
}

namespace {

// `run` gets the settings as an lvalue: a callable that must change them takes them by value and
// alters its own copy.
template <typename Run>
RegisterSummary ExportRun(const std::string& path, OutputFormat format,
                          const RegisterRequest& request, Run&& run) {
  RegisterInput input(request);
  RegisterSettings settings = SettingsOf(request);
  settings.batch.messagePrefix.clear();
  settings.reading.seekableDescriptor = input.WorkbookDescriptor();
  RegisterSummary summary;
  // Messages collected here are dropped on return; the caller learns of failed assets from the
  // summary.
  const MemoryOutput errors;
  // Passing the register's descriptor keeps the export from replacing the file it is still
  // reading.
  ExportFile(path, format, input.FileDescriptorOfRegister(),
             [&](const Output& out, const ReplacedFile* workbook) {
               summary = run(input.Source(), settings, out, workbook, errors);
             });
  return summary;
}

}  // namespace

RegisterSummary ExportRegisterSchedules(const std::string& path, OutputFormat format,
                                        const RegisterRequest& request) {
  return ExportRun(path, format, request,
                   [&](ByteSource& source, const RegisterSettings& settings, const Output& out,
                       const ReplacedFile* workbook, const Output& errors) {
                     const std::vector<Column> columns = ScheduleOutputColumns(true, false);
                     const auto writer = MakeRowWriter(
                         format, columns, out, workbook, RowFlow::Streamed,
                         std::string(kSchedulePageHeader) + ", " + settings.batch.fileName);
                     return RunRegister(source, settings, *writer, errors);
                   });
}

RegisterSummary ExportReport(const std::string& path, OutputFormat format,
                             const RegisterRequest& request) {
  const FiscalYear year = FiscalYearLabelled(request.year, request.rules.yearEnd);
  return ExportRun(path, format, request,
                   [&](ByteSource& source, RegisterSettings settings, const Output& out,
                       const ReplacedFile* workbook, const Output& errors) {
                     // Set on this run's copy before reading starts, so that the grouping column
                     // is looked for.
                     settings.reading.columns.groupHeading = request.groupBy;
                     return RunMovementReport(source, settings, year, format, out, workbook, errors,
                                              request.detail);
                   });
}

RegisterSummary ExportJournal(const std::string& path, JournalFormat format,
                              const RegisterRequest& request) {
  const FiscalYear year = FiscalYearLabelled(request.year, request.rules.yearEnd);
  // Csv here only selects ExportFile's text branch, so that `out` is real for every journal
  // format; `format` alone picks the journal's writer.
  return ExportRun(path, OutputFormat::Csv, request,
                   [&](ByteSource& source, RegisterSettings settings, const Output& out,
                       const ReplacedFile* /*workbook*/, const Output& errors) {
                     settings.reading.columns.accounts = true;
                     const auto writer = MakeJournalWriter(format, request.currency, "Currency");
                     return RunJournal(source, settings, year, *writer, JournalAccounts{},
                                       DisposalAccounts{}, out, errors);
                   });
}

}  // namespace depreciation
