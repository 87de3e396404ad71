// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_command_line.h"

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

#include "calculate_schedule.h"
#include "command_line.h"
#include "errors.h"
#include "file_descriptor.h"
#include "fiscal_year.h"
#include "int16_conversions.h"
#include "io_errors.h"
#include "journal_run.h"
#include "memory_list.h"
#include "movement_report.h"
#include "output_columns.h"
#include "output_file.h"
#include "register_run.h"
#include "schedule_output.h"

namespace depreciation {
namespace {

constexpr int kSuccess = 0;
constexpr int kFailedRun = 1;
constexpr int kUsageError = 2;
// What every line the program writes to standard error begins with.
constexpr std::string_view kProgramPrefix = "depreciation-schedule: ";

void Report(const OutputFile& errors, std::string_view message) {
  try {
    errors.Write(std::string(kProgramPrefix) + std::string(message) + "\n");
  } catch (const OutputError&) {
    // With no error stream left, the exit status is all there is to tell.
  }
}

int RunSchedule(const CommandLine& line, const OutputFile& out, const OutputFile& errors) {
  FixedInputs inputs(line.purchaseDate, line.value, line.lifeTime);
  MemoryList list;
  std::optional<std::string> failure;
  try {
    CalculateSchedule(inputs, list);
  } catch (const ScheduleError& error) {
    failure = std::string(KindName(error.Kind())) + ": " + error.what();
  }

  const std::vector<Column> columns = ScheduleOutputColumns(false);
  WriteSchedule(list, *MakeRowWriter(line.format, columns, out, line.output, RowFlow::Whole));
  if (!failure) return kSuccess;
  Report(errors, *failure);
  return kFailedRun;
}

FileDescriptor OpenRegister(const std::string& file) {
  if (file == "-") return FileDescriptor(STDIN_FILENO);
  const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) throw UsageError("cannot read " + file + ": " + std::strerror(errno));
  return FileDescriptor(descriptor);
}

std::string Count(std::size_t count) { return DecimalText(static_cast<std::int64_t>(count)); }

RegisterSettings SettingsOf(const CommandLine& line) {
  RegisterSettings settings;
  settings.batch.fileName = line.registerFile;
  settings.batch.messagePrefix = kProgramPrefix;
  settings.batch.year = line.year;
  settings.jobs = line.jobs != 0 ? line.jobs : std::max(1U, std::thread::hardware_concurrency());
  settings.reading.parsers = settings.jobs;
  settings.reading.separator = line.separator;
  settings.reading.dialect.decimalComma = line.decimalComma;
  return settings;
}

// The register's file, open for the run; a regular file is read as a workbook in place.
struct RegisterInput {
  RegisterInput(const std::string& fileName, RegisterSettings& settings)
      : descriptor(OpenRegister(fileName)), source(descriptor.Get(), fileName) {
    struct stat file {};
    if (fileName != "-" && fstat(descriptor.Get(), &file) == 0 && S_ISREG(file.st_mode)) {
      settings.reading.seekableDescriptor = descriptor.Get();
    }
  }
  FileDescriptor descriptor;
  FileByteSource source;
};

int StatusOf(const RegisterSummary& summary, const OutputFile& errors) {
  int status = kSuccess;
  if (summary.totalsOverflow) {
    Report(errors, "Total: " + *summary.totalsOverflow);
    status = kFailedRun;
  }
  if (summary.failed > 0) {
    Report(errors, Count(summary.failed) + " of " + Count(summary.assets) + " assets failed");
    status = kFailedRun;
  }
  return status;
}

int RunRegisterCommand(const CommandLine& line, const OutputFile& out, const OutputFile& errors) {
  RegisterSettings settings = SettingsOf(line);
  RegisterInput input(line.registerFile, settings);
  const std::vector<Column> columns = ScheduleOutputColumns(true);
  const auto writer = MakeRowWriter(line.format, columns, out, line.output, RowFlow::Streamed);
  return StatusOf(RunRegister(input.source, settings, *writer, errors), errors);
}

int RunReportCommand(const CommandLine& line, const OutputFile& out, const OutputFile& errors) {
  RegisterSettings settings = SettingsOf(line);
  settings.reading.columns.groupHeading = line.groupBy;
  const FiscalYear year = FiscalYearLabelled(*line.year);
  RegisterInput input(line.registerFile, settings);
  return StatusOf(
      RunMovementReport(input.source, settings, year, line.format, out, line.output, errors),
      errors);
}

int RunJournalCommand(const CommandLine& line, const OutputFile& out, const OutputFile& errors) {
  RegisterSettings settings = SettingsOf(line);
  settings.reading.columns.groupHeading = line.groupBy;
  settings.reading.columns.accounts = true;
  const FiscalYear year = FiscalYearLabelled(*line.year);
  const auto writer = MakeJournalWriter(line.journalFormat, line.currency, "--currency");
  RegisterInput input(line.registerFile, settings);
  return StatusOf(RunJournal(input.source, settings, year, *writer, line.accounts, out, errors),
                  errors);
}

int Run(const CommandLine& line, const OutputFile& out, const OutputFile& errors) {
  switch (line.action) {
    case CommandLine::Action::Help:
      out.Write(HelpText());
      return kSuccess;
    case CommandLine::Action::Version:
      out.Write(std::string("depreciation-schedule ") + DEPRECIATION_VERSION + "\n");
      return kSuccess;
    case CommandLine::Action::Schedule:
      return RunSchedule(line, out, errors);
    case CommandLine::Action::Register:
      return RunRegisterCommand(line, out, errors);
    case CommandLine::Action::Report:
      return RunReportCommand(line, out, errors);
    case CommandLine::Action::Journal:
      return RunJournalCommand(line, out, errors);
  }
  return kFailedRun;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  const OutputFile out(STDOUT_FILENO, "standard output");
  const OutputFile errors(STDERR_FILENO, "standard error");
  // Each kind of failure has its exit status here, and only here.
  try {
    return Run(ParseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc)), out, errors);
  } catch (const UsageError& error) {
    Report(errors, error.what());
    return kUsageError;
  } catch (const InputError& error) {
    Report(errors, error.what());
    return kFailedRun;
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
