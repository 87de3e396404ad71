// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>
#include <thread>

#include "calculate_schedule.h"
#include "io_errors.h"
#include "command_line.h"
#include "errors.h"
#include "memory_list.h"
#include "output_file.h"
#include "register_sinks.h"
#include "schedule_output.h"

namespace depreciation {
namespace {

constexpr int kSuccess = 0;
constexpr int kFailedRun = 1;
constexpr int kUsageError = 2;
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
  std::string failure;
  try {
    CalculateSchedule(inputs, list);
  } catch (const ScheduleError& error) {
    failure = std::string(KindName(error.Kind())) + ": " + error.what();
  }

  if (line.format == OutputFormat::Workbook) {
    std::vector<WorkbookColumn> columns = RegisterWorkbookColumns();
    columns.erase(columns.begin());  // no Asset column for one asset
    WorkbookFile workbook(line.output, std::move(columns));
    for (int position = 1; position <= list.Count(); ++position) {
      workbook.AddRow(list.Cells(position));
    }
    workbook.Commit();
  } else {
    out.Write(line.format == OutputFormat::Csv ? ScheduleCsv(list) : ScheduleTable(list));
  }
  if (failure.empty()) return kSuccess;
  Report(errors, failure);
  return kFailedRun;
}

int OpenRegister(const std::string& file) {
  if (file == "-") return STDIN_FILENO;
  const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) throw UsageError("cannot read " + file + ": " + std::strerror(errno));
  return descriptor;
}

int RunRegisterCommand(const CommandLine& line, const OutputFile& out, const OutputFile& errors) {
  RegisterSettings settings;
  settings.batch.fileName = line.registerFile;
  settings.batch.format = line.format;
  settings.batch.year = line.year;
  settings.jobs = line.jobs != 0 ? line.jobs : std::max(1U, std::thread::hardware_concurrency());

  const int descriptor = OpenRegister(line.registerFile);
  FileByteSource input(descriptor, line.registerFile);
  RegisterSummary summary;
  try {
    if (line.format == OutputFormat::Workbook) {
      WorkbookRegisterSink sink(line.output, errors);
      summary = RunRegister(input, settings, sink);
    } else {
      TextRegisterSink sink(line.format, out, errors);
      summary = RunRegister(input, settings, sink);
    }
  } catch (...) {
    if (descriptor != STDIN_FILENO) close(descriptor);
    throw;
  }
  if (descriptor != STDIN_FILENO) close(descriptor);

  int status = kSuccess;
  if (!summary.totalsOverflow.empty()) {
    Report(errors, "Total: " + summary.totalsOverflow);
    status = kFailedRun;
  }
  if (summary.failed > 0) {
    Report(errors, std::to_string(summary.failed) + " of " + std::to_string(summary.assets) +
                       " assets failed");
    status = kFailedRun;
  }
  return status;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  const OutputFile out(STDOUT_FILENO, "standard output");
  const OutputFile errors(STDERR_FILENO, "standard error");
  try {
    const CommandLine line = ParseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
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
    }
  } catch (const UsageError& error) {
    Report(errors, error.what());
    return kUsageError;
  } catch (const std::exception& error) {
    // A failed write or read, or no memory left.
    Report(errors, error.what());
    return kFailedRun;
  }
  return kFailedRun;
}

}  // namespace depreciation
