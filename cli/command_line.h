// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's options read into what the run is to do. Options take their value as
// `--name VALUE` or `--name=VALUE` (`--name=` is an empty text); a value never begins with "--",
// so an option without one never takes the next option for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal_writer.h"
#include "register/depreciation_journal.h"
#include "rows/output_format.h"
#include "schedule/calculation_rules.h"
#include "schedule/field_names.h"

namespace depreciation {

struct CommandLine {
  enum class Action { Help, Version, Schedule, Register, Report, Journal };
  Action action = Action::Schedule;
  // One asset
  std::string purchaseDate;
  std::string value;
  std::string lifeTime{kDefaultLifeTimeText};
  // A register
  std::string registerFile;       // "-" is standard input
  std::optional<int> year;        // only this year's rows
  unsigned jobs = 0;              // 0: one worker per core
  std::optional<char> separator;  // CSV's; none: found from the heading line
  bool decimalComma = false;      // value, life and residual texts with a decimal comma
  // --life: every asset's life where its Life cell is empty or there is no Life column.
  std::optional<std::string> registerLife;
  // The year-end report and journal (--year is required for them)
  std::optional<std::string> groupBy;  // a heading of the register
  bool detail = false;                 // the report's row of each asset besides the groups'
  JournalFormat journalFormat = JournalFormat::Csv;
  std::string currency;  // empty: none
  JournalAccounts accounts;
  DisposalAccounts disposalAccounts;
  // Both: the year end and first-year convention; for one asset also its residual value and
  // disposal date texts (a register's come from its columns)
  CalculationRules rules;
  bool explain = false;  // a last column Working: how each row's Depreciation was reached
  OutputFormat format = OutputFormat::Table;
  std::string output;  // the workbook's path
};

// UsageError naming the option or argument at fault.
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);

// The text of --help, lines of at most 80 columns, the usage first.
std::string_view HelpText();

}  // namespace depreciation
