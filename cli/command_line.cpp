// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "calendar_date.h"
#include "errors.h"
#include "int16_conversions.h"
#include "io_errors.h"

namespace depreciation {
namespace {

constexpr std::string_view kHelpHint = " (see depreciation-schedule --help)";
constexpr unsigned kMostJobs = 1024;

[[noreturn]] void Refuse(const std::string& message) {
  throw UsageError(message + std::string(kHelpHint));
}

std::optional<unsigned> WholeNumber(std::string_view text) {
  unsigned number = 0;
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

OutputFormat ReadFormat(std::string_view text) {
  if (text == "table") return OutputFormat::Table;
  if (text == "csv") return OutputFormat::Csv;
  if (text == "xlsx") return OutputFormat::Workbook;
  Refuse("--format: " + Quoted(text) + " is not table, csv or xlsx");
}

struct OptionValues {
  std::optional<std::string> date;
  std::optional<std::string> value;
  std::optional<std::string> life;
  std::optional<std::string> format;
  std::optional<std::string> output;
  std::optional<std::string> year;
  std::optional<std::string> jobs;
};

std::optional<std::string>* OptionSlot(OptionValues& values, std::string_view name,
                                       bool registerForm) {
  if (name == "--format") return &values.format;
  if (name == "--output") return &values.output;
  if (!registerForm) {
    if (name == "--date") return &values.date;
    if (name == "--value") return &values.value;
    if (name == "--life") return &values.life;
  } else {
    if (name == "--year") return &values.year;
    if (name == "--jobs") return &values.jobs;
  }
  return nullptr;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) {
  CommandLine line;
  if (std::any_of(arguments.begin(), arguments.end(), [](std::string_view argument) {
        return argument == "--help" || argument == "-h";
      })) {
    line.action = CommandLine::Action::Help;
    return line;
  }
  if (std::find(arguments.begin(), arguments.end(), "--version") != arguments.end()) {
    line.action = CommandLine::Action::Version;
    return line;
  }

  std::size_t next = 0;
  const bool registerForm = !arguments.empty() && arguments[0] == "register";
  if (registerForm) {
    line.action = CommandLine::Action::Register;
    next = 1;
  }
  OptionValues values;
  std::optional<std::string> file;
  for (; next < arguments.size(); ++next) {
    const std::string_view argument = arguments[next];
    if (argument.starts_with("--")) {
      const std::size_t equals = argument.find('=');
      const std::string_view name = argument.substr(0, equals);
      std::optional<std::string>* slot = OptionSlot(values, name, registerForm);
      if (slot == nullptr) Refuse(Quoted(name) + " is not an option of this form");
      if (slot->has_value()) Refuse(std::string(name) + " is given twice");
      if (equals != std::string_view::npos) {
        *slot = std::string(argument.substr(equals + 1));
      } else if (next + 1 < arguments.size() && !arguments[next + 1].starts_with("--")) {
        *slot = std::string(arguments[++next]);
      } else {
        Refuse(std::string(name) + " needs a value");
      }
    } else if (registerForm && !file && (argument == "-" || !argument.starts_with("-"))) {
      file = std::string(argument);
    } else {
      Refuse("unexpected argument " + Quoted(argument));
    }
  }

  if (registerForm) {
    if (!file) Refuse("register needs a FILE (- for standard input)");
    line.registerFile = *file;
    if (values.year) {
      const auto year = WholeNumber(*values.year);
      if (!year || *year < kFirstYear || *year > kLastYear) {
        Refuse("--year: " + Quoted(*values.year) + " is not a year from " +
               DecimalText(kFirstYear) + " to " + DecimalText(kLastYear));
      }
      line.year = static_cast<int>(*year);
    }
    if (values.jobs) {
      const auto jobs = WholeNumber(*values.jobs);
      if (!jobs || *jobs < 1 || *jobs > kMostJobs) {
        Refuse("--jobs: " + Quoted(*values.jobs) + " is not a number of threads from 1 to 1024");
      }
      line.jobs = *jobs;
    }
  } else {
    if (!values.date) Refuse("--date DATE is required");
    if (!values.value) Refuse("--value AMOUNT is required");
    line.purchaseDate = *values.date;
    line.value = *values.value;
    if (values.life) line.lifeTime = *values.life;
  }
  if (values.format) line.format = ReadFormat(*values.format);
  if (line.format == OutputFormat::Workbook && !values.output) {
    Refuse("--format xlsx needs --output FILE (a workbook is not written to a terminal)");
  }
  if (values.output) {
    if (line.format != OutputFormat::Workbook) {
      Refuse("--output is for --format xlsx; table and csv go to standard output");
    }
    if (values.output->empty()) Refuse("--output: the file name is empty");
    line.output = *values.output;
  }
  return line;
}

std::string_view HelpText() {
  return R"(Usage: depreciation-schedule --date DATE --value AMOUNT [--life YEARS]
                             [--format table|csv|xlsx] [--output FILE]
   or: depreciation-schedule register FILE [--year YYYY] [--jobs N]
                             [--format table|csv|xlsx] [--output FILE]

Draws up straight-line depreciation schedules, worked out as the window's
"Calulate" button does: one row per calendar year with Year, B/F, Day,
Depreciation, Accumulate and C/F.

One asset:
  --date DATE       purchase date, day first: 15/03/2003, 5.3.2003
  --value AMOUNT    the asset's value: 10000, 12,500.00
  --life YEARS      life time in whole years (default 5)

A register of assets, each worked out as one asset is:
  FILE              CSV (- for standard input) whose first line has the
                    headings Asset, Purchase Date, Value and optionally Life
                    (or LifeTime(Year)), in any order and case; other columns
                    are ignored. The output has an Asset column first.
  --year YYYY       only that year's row of each asset, then a Total row
  --jobs N          worker threads (default: one per core)

Output:
  --format table    aligned columns (the default)
  --format csv      RFC 4180 quoting, LF line ends, a heading line first
  --format xlsx     a workbook with amounts as numbers; needs --output FILE
  -h, --help        this help
  --version         the version

Examples:
  depreciation-schedule --date 15/03/2003 --value 10000 --life 5
  depreciation-schedule register assets.csv --year 2024 --format csv
  depreciation-schedule register - --format xlsx --output assets.xlsx

Exit status: 0 when every schedule is complete; 1 when a calculation, an
asset or a write fails (a single asset's rows worked out before its error
are written; a register's failed asset writes none); 2 for a usage error.
Errors go to standard error, each line beginning "depreciation-schedule: ".
)";
}

}  // namespace depreciation
