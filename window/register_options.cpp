// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/register_options.h"

#include <charconv>

#include "schedule/calculation_rules.h"
#include "schedule/calendar_date.h"
#include "schedule/errors.h"

namespace depreciation {

// Turns the program's arguments into the register to open and the rules to open it with, and
// places a date in its fiscal year. The arguments are walked once, left to right: one without `--`
// is the file, and an option takes the text after its `=` or else the next argument. A repeated
// option replaces the earlier value, while a second file is refused.
std::optional<RegisterOptions> ReadRegisterOptions(const std::vector<std::string_view>& arguments) {
  if (arguments.empty()) return std::nullopt;
  RegisterOptions options;
  bool haveFile = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!argument.starts_with("--")) {
      if (haveFile) throw std::invalid_argument(Quoted(argument) + ": one register at a time");
      options.file = std::string(argument);
      haveFile = true;
      continue;
    }
    std::string_view name = argument;
    std::optional<std::string_view> value;
    if (const auto equals = argument.find('='); equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
      // The value is used up here, so the loop does not take it for the file. With `--year
      // --year-end` the next argument is left alone and the value counts as missing.
      value = arguments[++i];
    }
    if (name != "--year-end" && name != "--first-year" && name != "--year") {
      throw std::invalid_argument(Quoted(name) +
                                  " is not an option: --year-end, --first-year or --year");
    }
    if (!value) throw std::invalid_argument(std::string(name) + ": the value is missing");
    if (name == "--year-end" || name == "--first-year") {
      // A rule's text that does not convert is a wrong argument here, as any other.
      try {
        if (name == "--year-end") {
          options.rules.yearEnd = ReadYearEnd(*value);
        } else {
          options.rules.firstYear = ReadFirstYearConvention(*value);
        }
      } catch (const RuleTextError& error) {
        throw std::invalid_argument(error.what());
      }
    } else {
      int year = 0;
      const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), year);
      // from_chars stops at the first character it cannot use, so the end is checked too: `2024x`
      // reads 2024 and is refused.
      if (value->empty() || error != std::errc() || end != value->data() + value->size() ||
          year < kFirstYear || year > kLastYear) {
        throw std::invalid_argument("--year: " + Quoted(*value) + " is not a year from " +
                                    std::to_string(kFirstYear) + " to " +
                                    std::to_string(kLastYear));
      }
      options.year = year;
    }
  }
  if (!haveFile) throw std::invalid_argument("no register file is given");
  return options;
}

// A fiscal year bears the number of the calendar year it ends in: with a year end of 30/6, 30 June
// 2024 gives 2024 and 1 July 2024 gives 2025.
int FiscalYearOf(int year, unsigned month, unsigned day, YearEnd yearEnd) {
  const bool afterEnd =
      month > yearEnd.Month() || (month == yearEnd.Month() && day > yearEnd.Day());
  return afterEnd ? year + 1 : year;
}

}  // namespace depreciation
