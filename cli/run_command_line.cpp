// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/run_command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <thread>

#include "cli/command_line.h"
#include "cli/output_names.h"
#include "cli/signal_policy.h"
#include "cli/standard_descriptors.h"
#include "io/file_descriptor.h"
#include "io/io_errors.h"
#include "io/output_file.h"
#include "io/replaced_file.h"
#include "register/fiscal_year.h"
#include "register/journal_run.h"
#include "register/movement_report.h"
#include "register/output_columns.h"
#include "register/register_run.h"
#include "register/schedule_output.h"
#include "schedule/calculate_schedule.h"
#include "schedule/errors.h"
#include "schedule/int16_conversions.h"
#include "schedule/memory_list.h"
#include "text/utf8_text.h"
#include "writers/row_writers.h"

namespace depreciation {
namespace {

constexpr int kSuccess = 0;
constexpr int kFailedRun = 1;
constexpr int kUsageError = 2;
// What every line the program writes to standard error begins with.
constexpr std::string_view kProgramPrefix = "depreciation-schedule: ";

// What the program has to tell with: standard output and the never-failing error stream.
struct Streams {
  const Output& out;
  const MessageOutput& errors;
  const ClosedAtStart& closed;
};

void Report(const Output& errors, std::string_view message) {
  errors.Write(std::string(kProgramPrefix) + std::string(message) + "\n");
}

// A file name as messages show it: control characters escaped, never obeyed by a terminal.
std::string Shown(std::string_view name) { return EscapeControls(name, KeptControls::None); }

// The --output file, checked and the file it is written into made before anything is read.
void OpenOutputFile(const CommandLine& line, int inputDescriptor, const ClosedAtStart& closed,
                    std::optional<ReplacedFile>& file) {
  const bool journal = line.action == CommandLine::Action::Journal;
  if (line.output.empty() || (!journal && line.format != OutputFormat::Workbook)) return;
  file.emplace(line.output, Shown(line.output), inputDescriptor,
               journal ? JournalNames() : WorkbookNames());
  const int descriptor = file->Descriptor();
  if (file->IsStream() && ((descriptor == STDOUT_FILENO && closed.output) ||
                           (descriptor == STDERR_FILENO && closed.errors))) {
    // It stands on /dev/null: the output fails, as a write to it would have.
    file.reset();
    throw OutputError("cannot write to " + Shown(line.output) + ": " + std::strerror(EBADF));
  }
  if (!journal && file->IsStream() && ::isatty(descriptor) == 1) {
    file.reset();
    throw UsageError("--output: " + Shown(line.output) +
                     " is a terminal; a workbook is not written to a terminal");
  }
}

int RunSchedule(const CommandLine& line, const Streams& streams) {
  std::optional<ReplacedFile> workbook;
  OpenOutputFile(line, -1, streams.closed, workbook);
  FixedInputs inputs(line.purchaseDate, line.value, line.lifeTime);
  MemoryList list;
  std::optional<std::string> failure;
  CalculationRules rules = line.rules;
  rules.recordWorkings = line.explain;
  try {
    CalculateSchedule(inputs, list, rules);
  } catch (const ScheduleError& error) {
    failure = std::string(KindName(error.Kind())) + ": " + error.what();
  }

  const std::vector<Column> columns = ScheduleOutputColumns(false, line.explain);
  try {
    WriteSchedule(list,
                  *MakeRowWriter(line.format, columns, streams.out, workbook ? &*workbook : nullptr,
                                 RowFlow::Whole, kSchedulePageHeader),
                  line.explain);
  } catch (const OutputError&) {
    if (failure) Report(streams.errors, *failure);  // both failures are told
    throw;
  }
  if (!failure) {
    if (workbook) workbook->Commit();
    return kSuccess;
  }
  Report(streams.errors, *failure);
  return kFailedRun;  // a failed run replaces no workbook
}

FileDescriptor OpenRegister(const std::string& file, const ClosedAtStart& closed) {
  if (file == "-") return FileDescriptor(closed.input ? -1 : STDIN_FILENO);
  const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    InputError error("cannot read " + Shown(file) + ": " + std::strerror(errno));
    error.NoteBeforeAnyOutput();
    throw error;
  }
  return FileDescriptor(descriptor);
}

std::string Count(std::size_t count) { return DecimalText(static_cast<std::int64_t>(count)); }

RegisterSettings SettingsOf(const CommandLine& line) {
  RegisterSettings settings;
  settings.batch.fileName = Shown(line.registerFile);
  settings.batch.messagePrefix = kProgramPrefix;
  settings.batch.year = line.year;
  settings.batch.rules = line.rules;
  settings.batch.explain = line.explain;
  settings.jobs = line.jobs != 0 ? line.jobs : std::max(1U, std::thread::hardware_concurrency());
  settings.reading.parsers = settings.jobs;
  settings.reading.separator = line.separator;
  settings.reading.dialect.decimalComma = line.decimalComma;
  settings.reading.columns.life = line.registerLife;
  return settings;
}

// The register's file, open for the run (a regular file is read as a workbook in place), and
// the --output file, checked and the file it is written into made before anything is read.
struct RegisterInput {
  RegisterInput(const CommandLine& line, const Streams& streams, RegisterSettings& settings)
      : descriptor(OpenRegister(line.registerFile, streams.closed)),
        source(descriptor.Get(), settings.batch.fileName) {
    struct stat file {};
    if (line.registerFile != "-" && fstat(descriptor.Get(), &file) == 0 && S_ISREG(file.st_mode)) {
      settings.reading.seekableDescriptor = descriptor.Get();
    }
    OpenOutputFile(line, descriptor.Get(), streams.closed, output);
  }
  const ReplacedFile* Workbook() const { return output ? &*output : nullptr; }

  FileDescriptor descriptor;
  FileByteSource source;
  std::optional<ReplacedFile> output;  // a workbook or journal
};

// The run's exit status from its summary, told on the error stream; an --output file is
// committed only for a complete run.
int StatusOf(const RegisterSummary& summary, const CommandLine& line, const Streams& streams,
             RegisterInput& input) {
  int status = kSuccess;
  if (summary.totalProblem) {
    Report(streams.errors, *summary.totalProblem);
    status = kFailedRun;
  }
  if (summary.failed > 0) {
    Report(streams.errors,
           Count(summary.failed) + " of " + Count(summary.assets) + " assets failed");
    status = kFailedRun;
  }
  if (std::optional<ReplacedFile>& file = input.output) {
    if (status == kSuccess) {
      file->Commit();
    } else if (file->IsStream()) {
      // Written as it went, as standard output is.
    } else if (line.action == CommandLine::Action::Journal) {
      // A journal imported in part would be worse than none.
      Report(streams.errors, file->Name() + " is left as it was");
    } else if (summary.assets > summary.failed) {
      // A workbook under the name asked for always means a complete run.
      const std::string incomplete = file->SetAside();
      Report(streams.errors, "the assets that did not fail (" +
                                 Count(summary.assets - summary.failed) + " of " +
                                 Count(summary.assets) + ") are in " + Shown(incomplete) + "; " +
                                 file->Name() + " is left as it was");
    }
  }
  return status;
}

int RunRegisterCommand(const CommandLine& line, const Streams& streams, std::size_t rowsPerSheet) {
  RegisterSettings settings = SettingsOf(line);
  RegisterInput input(line, streams, settings);
  const std::vector<Column> columns = ScheduleOutputColumns(true, line.explain);
  const auto writer = MakeRowWriter(
      line.format, columns, streams.out, input.Workbook(), RowFlow::Streamed,
      std::string(kSchedulePageHeader) + ", " + settings.batch.fileName, rowsPerSheet);
  const RegisterSummary summary = RunRegister(input.source, settings, *writer, streams.errors);
  return StatusOf(summary, line, streams, input);
}

int RunReportCommand(const CommandLine& line, const Streams& streams) {
  RegisterSettings settings = SettingsOf(line);
  settings.reading.columns.groupHeading = line.groupBy;
  const FiscalYear year = FiscalYearLabelled(*line.year, line.rules.yearEnd);
  RegisterInput input(line, streams, settings);
  const RegisterSummary summary =
      RunMovementReport(input.source, settings, year, line.format, streams.out, input.Workbook(),
                        streams.errors, line.detail);
  return StatusOf(summary, line, streams, input);
}

int RunJournalCommand(const CommandLine& line, const Streams& streams) {
  RegisterSettings settings = SettingsOf(line);
  settings.reading.columns.groupHeading = line.groupBy;
  settings.reading.columns.accounts = true;
  const FiscalYear year = FiscalYearLabelled(*line.year, line.rules.yearEnd);
  const auto writer = MakeJournalWriter(line.journalFormat, line.currency, "--currency");
  RegisterInput input(line, streams, settings);
  std::optional<OutputFile> file;
  if (input.output) file.emplace(input.output->Descriptor(), input.output->Name());
  const RegisterSummary summary =
      RunJournal(input.source, settings, year, *writer, line.accounts, line.disposalAccounts,
                 file ? static_cast<const Output&>(*file) : streams.out, streams.errors);
  return StatusOf(summary, line, streams, input);
}

int Run(const CommandLine& line, const Streams& streams, std::size_t rowsPerSheet) {
  const Output& out = streams.out;
  switch (line.action) {
    case CommandLine::Action::Help:
      out.Write(HelpText());
      return kSuccess;
    case CommandLine::Action::Version:
      out.Write(std::string("depreciation-schedule ") + DEPRECIATION_VERSION + "\n");
      return kSuccess;
    case CommandLine::Action::Schedule:
      return RunSchedule(line, streams);
    case CommandLine::Action::Register:
      return RunRegisterCommand(line, streams, rowsPerSheet);
    case CommandLine::Action::Report:
      return RunReportCommand(line, streams);
    case CommandLine::Action::Journal:
      return RunJournalCommand(line, streams);
  }
  return kFailedRun;
}

}  // namespace

int RunCommandLine(int argc, char** argv, std::size_t rowsPerSheet) {
  // Before any file is opened: a closed standard descriptor must not lend its number to one.
  const ClosedAtStart closed = OpenClosedStandardDescriptors();
  InstallSignalPolicy();
  // Output to a standard output that was closed fails, as it did before /dev/null stood in.
  const OutputFile out(closed.output ? -1 : STDOUT_FILENO, "standard output");
  // A standard error closed early (`2>&1 | head -1`) fails its writes, which are given up; it
  // never ends the run as standard output's closed pipe does.
  const OutputFile errorFile(STDERR_FILENO, "standard error", ClosedPipe::OnlyFails);
  const MessageOutput errors(errorFile);
  const Streams streams{out, errors, closed};
  // Each kind of failure has its exit status here, and only here.
  try {
    return Run(ParseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc)), streams,
               rowsPerSheet);
  } catch (const UsageError& error) {
    Report(errors, error.what());
    return kUsageError;
  } catch (const InputError& error) {
    // A register whose headings cannot be read is one the run cannot work from, as a usage
    // error is: nothing has been written.
    Report(errors, error.what());
    return error.BeforeAnyOutput() ? kUsageError : kFailedRun;
  } catch (const ResourceError& error) {
    Report(errors, error.what());
    return error.BeforeAnyOutput() ? kUsageError : kFailedRun;
  } catch (const OutputError& error) {
    Report(errors, error.what());
    return kFailedRun;
  } catch (const std::bad_alloc&) {
    Report(errors, "out of memory");
    return kFailedRun;
  } catch (const std::exception& error) {
    Report(errors, error.what());
    return kFailedRun;
  }
}

}  // namespace depreciation
