// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/calculation_rules.h"

#include <array>

#include "schedule/errors.h"
#include "schedule/text_scan.h"

namespace depreciation {
namespace {

// Turns option texts into the rules a schedule is drawn up by, and year ends and conventions back
// into text. ReadYearEnd peels day, separator and month off the front of one string_view, checks
// them against this table and builds its result through YearEnd::LastDayOf, so no year end gets
// February from here. A text that is refused raises RuleTextError with the option's name and the
// quoted text, while LastDayOf, called directly with a bad month, raises std::invalid_argument.
constexpr std::array<unsigned, 12> kDaysInMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr unsigned kFebruary = 2;

bool IsSeparator(char c) { return c == '/' || c == '-' || c == '.'; }

// A run of 1 or 2 digits at the front of `text`, taken off it; 0 when there is none or more.
unsigned TakeNumber(std::string_view& text) {
  // The whole run is taken off even when it is too long, so "031/03" gives 0 for the day. Only two
  // digits are added up, which keeps the number below 100; "00" also gives 0 and is refused by the
  // same test.
  std::size_t length = 0;
  unsigned number = 0;
  while (length < text.size() && IsDigit(text[length])) {
    if (length < 2) number = number * 10 + static_cast<unsigned>(text[length] - '0');
    ++length;
  }
  text.remove_prefix(length);
  return length >= 1 && length <= 2 ? number : 0;
}

}  // namespace

YearEnd YearEnd::LastDayOf(unsigned month) {
  if (month < 1 || month > 12 || month == kFebruary) {
    throw std::invalid_argument(
        "a fiscal year ends on the last day of a month other than "
        "February");
  }
  return YearEnd(month);
}

// The index is in range because month_ is either the default 12 or a month LastDayOf has checked.
unsigned YearEnd::Day() const { return kDaysInMonth[month_ - 1]; }

bool CalculationRules::IsDefault() const {
  return yearEnd == YearEnd() && firstYear == FirstYearConvention::Days &&
         TrimBlanks(residual).empty() && TrimBlanks(disposalDate).empty() &&
         TrimBlanks(inServiceDate).empty() && TrimBlanks(openingYear).empty() &&
         TrimBlanks(openingAccumulated).empty();
}

YearEnd ReadYearEnd(std::string_view text, std::string_view option) {
  const auto refuse = [&](std::string_view why) {
    return RuleTextError(std::string(option) + ": " + Quoted(text) + " is not a year end" +
                         std::string(why));
  };
  std::string_view rest = TrimBlanks(text);
  const unsigned day = TakeNumber(rest);
  const bool separated = !rest.empty() && IsSeparator(rest.front());
  if (separated) rest.remove_prefix(1);
  const unsigned month = TakeNumber(rest);
  // The month's range has to be settled here, before kDaysInMonth is indexed with month - 1 below.
  if (day == 0 || !separated || month == 0 || month > 12 || !rest.empty()) {
    throw refuse(" (DD/MM: the last day of a month, as 31/03 or 30/06)");
  }
  if (month == kFebruary) {
    throw refuse(
        ": a fiscal year cannot end in February (its last day moves in leap years); "
        "give the last day of another month, as 31/01 or 31/03");
  }
  // For 30/03 the table gives 31, so the text is refused and the message offers 31/03.
  if (day != kDaysInMonth[month - 1]) {
    throw refuse(": it is not the last day of its month (that is " +
                 YearEndText(YearEnd::LastDayOf(month)) + ")");
  }
  return YearEnd::LastDayOf(month);
}

// The match is exact: unlike ReadYearEnd, this trims no blanks and accepts no capitals.
FirstYearConvention ReadFirstYearConvention(std::string_view text, std::string_view option) {
  if (text == "days") return FirstYearConvention::Days;
  if (text == "months") return FirstYearConvention::Months;
  if (text == "half") return FirstYearConvention::Half;
  if (text == "full") return FirstYearConvention::Full;
  throw RuleTextError(std::string(option) + ": " + Quoted(text) +
                      " is not days, months, half or full");
}

std::string YearEndText(YearEnd yearEnd) {
  const auto twoDigits = [](unsigned number) {
    return std::string{static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
  };
  return twoDigits(yearEnd.Day()) + "/" + twoDigits(yearEnd.Month());
}

std::string_view ConventionName(FirstYearConvention convention) {
  switch (convention) {
    case FirstYearConvention::Days:
      return "days";
    case FirstYearConvention::Months:
      return "months";
    case FirstYearConvention::Half:
      return "half";
    case FirstYearConvention::Full:
      return "full";
  }
  // Reached only by a value outside the four enumerators.
  return "days";
}

}  // namespace depreciation
