// SPDX-License-Identifier: GPL-3.0-or-later
// The program's arguments when it is given a register: `FILE [--year-end DD/MM] [--first-year
// days|months|half|full] [--year YYYY]`, each option as `--name VALUE` or `--name=VALUE`, read as
// the command line reads them.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "schedule/calculation_rules.h"

namespace depreciation {

struct RegisterOptions {
  std::string file;
  CalculationRules rules;
  std::optional<int> year;
};

// None without arguments (the main window alone); std::invalid_argument naming the option or
// argument at fault.
std::optional<RegisterOptions> ReadRegisterOptions(const std::vector<std::string_view>& arguments);

// The label of the fiscal year that holds `date` (year, month, day) under `yearEnd`.
int FiscalYearOf(int year, unsigned month, unsigned day, YearEnd yearEnd);

}  // namespace depreciation
