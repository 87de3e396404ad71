// SPDX-License-Identifier: GPL-3.0-or-later
// depreciation-schedule: the depreciation schedule of one asset on the command line, worked out
// exactly as the window's "Calulate" button does.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "calculate_schedule.h"
#include "errors.h"
#include "memory_list.h"
#include "schedule_output.h"

namespace {

constexpr int kSuccess = 0;
constexpr int kFailedRun = 1;
constexpr int kUsageError = 2;

int RunProgram(int argc, char** argv) {
  CLI::App app{
      "Draws up the straight-line depreciation schedule of one asset: one row per calendar "
      "year with Year, B/F, Day, Depreciation, Accumulate and C/F.",
      "depreciation-schedule"};
  app.footer(
      "Exit status: 0 when the schedule is complete; 1 when the calculation fails (the rows "
      "worked out before the error are printed, the error on standard error); 2 for a usage "
      "error.");
  app.set_version_flag("--version", std::string("depreciation-schedule ") + DEPRECIATION_VERSION);

  std::string purchaseDate;
  std::string value;
  std::string lifeTime = "5";
  std::string format = "table";
  app.add_option("--date", purchaseDate, "Purchase date, day first (dd/mm/yyyy)")->required();
  app.add_option("--value", value, "The asset's value, e.g. 10000 or 12,500.00")->required();
  app.add_option("--life", lifeTime, "Life time in whole years")->capture_default_str();
  app.add_option("--format", format, "Output: table (aligned columns) or csv (RFC 4180)")
      ->check(CLI::IsMember({"table", "csv"}))
      ->capture_default_str();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    return status == 0 ? kSuccess : kUsageError;
  }

  depreciation::FixedInputs inputs(purchaseDate, value, lifeTime);
  depreciation::MemoryList list;
  int status = kSuccess;
  std::string failure;
  try {
    depreciation::CalculateSchedule(inputs, list);
  } catch (const depreciation::ScheduleError& error) {
    status = kFailedRun;
    failure = std::string(depreciation::KindName(error.Kind())) + ": " + error.what();
  }

  if (format == "csv") {
    depreciation::WriteCsv(std::cout, list);
  } else {
    depreciation::WriteTable(std::cout, list);
  }
  std::cout.flush();
  if (status != kSuccess) std::cerr << failure << '\n';
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return RunProgram(argc, argv);
  } catch (const std::exception& failure) {
    // Nothing but running out of memory or a broken output stream gets here.
    std::cerr << "depreciation-schedule: " << failure.what() << '\n';
    return kFailedRun;
  }
}
