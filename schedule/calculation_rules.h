// SPDX-License-Identifier: GPL-3.0-or-later
// The rules a schedule is drawn up by: the fiscal year's end, the first year's convention, the
// residual value and the disposal date. Their default is the window's rule: calendar years, the
// first year by days, depreciation down to .00 and the asset kept to the end of its life.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "schedule/errors.h"

namespace depreciation {

// The last day of a month other than February, on which every fiscal year ends. The fiscal year
// labelled Y runs from the day after the year end in Y-1 to the year end in Y.
class YearEnd {
 public:
  constexpr YearEnd() = default;  // 31/12: calendar years
  // The year end on the last day of `month`; std::invalid_argument for February or no month.
  static YearEnd LastDayOf(unsigned month);
  constexpr unsigned Month() const { return month_; }
  // The last day of the month in a common year: 31 for 31/12, 30 for 30/06.
  unsigned Day() const;
  friend constexpr bool operator==(YearEnd, YearEnd) = default;

 private:
  constexpr explicit YearEnd(unsigned month) : month_(month) {}
  unsigned month_ = 12;
};

// How the first row's charge is worked out, before the cap.
enum class FirstYearConvention : std::uint8_t {
  Days,    // the annual charge times the days held over the days of the fiscal year
  Months,  // the annual charge times the months held, the purchase's month counted, over 12
  Half,    // half the annual charge
  Full,    // the whole annual charge
};

struct CalculationRules {
  YearEnd yearEnd;
  FirstYearConvention firstYear = FirstYearConvention::Days;
  // The asset's own texts, read after the three fields and in this order: the residual value
  // (read and rounded as the value is; empty or blank is 0) and the disposal date (the purchase
  // date's grammar; empty or blank is none).
  std::string residual;
  std::string disposalDate;
  // A register's, read after these and in this order; empty for the window and the single run.
  // The in-service date (on or after the purchase): the schedule is the one for an asset bought
  // then, and none at all for a disposal before it. The opening balance (both or neither): the
  // depreciation accumulated to the end of fiscal year `openingYear` (a label, 100 to 9999, not
  // before depreciation starts) was `openingAccumulated` (read as the value is; 0 or of the sign
  // of value - residual, no larger in size): the rows up to that year are not written, the first
  // row after it brings forward value - accumulated, and a disposal must fall after that year.
  std::string inServiceDate;
  std::string openingYear;
  std::string openingAccumulated;
  // Not a rule: whether the list is told each row's working (ListItems::RowWorked), for a front
  // end that shows it. Off, the calculation's path is today's.
  bool recordWorkings = false;

  // The four rules are the defaults (whether workings are recorded or not).
  bool IsDefault() const;
};

// The text of an option that does not convert to a rule: its message names the option and the
// text, as `--year-end: "29/02" is not a year end: ...`.
class RuleTextError : public ConversionError {
 public:
  using ConversionError::ConversionError;
};

// The year end that `text` names: the day and month of the last day of a month other than
// February, each of 1 or 2 digits, separated by "/", "-" or "."; blanks around it are ignored
// (31/03, 30-6, 31.12). RuleTextError naming `option` and the text otherwise.
YearEnd ReadYearEnd(std::string_view text, std::string_view option = "--year-end");

// "days", "months", "half" or "full"; RuleTextError naming `option` and the text otherwise.
FirstYearConvention ReadFirstYearConvention(std::string_view text,
                                            std::string_view option = "--first-year");

// "31/12", "30/06": the day and month in two digits each.
std::string YearEndText(YearEnd yearEnd);
// "days", "months", "half" or "full".
std::string_view ConventionName(FirstYearConvention convention);

}  // namespace depreciation
