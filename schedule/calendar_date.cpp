// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/calendar_date.h"

#include <optional>
#include <string>

#include "schedule/errors.h"
#include "schedule/text_scan.h"

namespace depreciation {
namespace {

// Converts day-first texts to calendar dates and back, and does the day and anniversary arithmetic
// on them. DateValue passes the text to SplitDate, which settles only its shape, taking digit runs
// off the front; DateValue then checks the lengths, the year's range and whether the day exists,
// in that order, so each refusal can give its own reason. The functions that take a Date do not
// check it and expect a valid one.
bool IsSeparator(char c) { return c == '/' || c == '-' || c == '.'; }

// Reads a run of digits from the front of `text`; its length and value.
struct DigitRun {
  std::size_t length = 0;
  // Stops growing once it reaches 100000, so it is at most 999999 however long the run is, while
  // length goes on counting.
  int value = 0;
};

DigitRun TakeDigits(std::string_view& text) {
  DigitRun run;
  while (!text.empty() && IsDigit(text.front())) {
    // Long runs are rejected by their length; the value only needs to stay in range.
    if (run.value < 100000) run.value = run.value * 10 + (text.front() - '0');
    ++run.length;
    text.remove_prefix(1);
  }
  return run;
}

struct DateParts {
  DigitRun day;
  DigitRun month;
  DigitRun year;
};

// Day, month and year of a day-first text with one separator used twice; their digits are
// checked for length and range by the caller.
std::optional<DateParts> SplitDate(std::string_view rest) {
  rest = TrimBlanks(rest);
  DateParts parts;
  parts.day = TakeDigits(rest);
  // substr gives an empty view at the end of the text, where front() would be invalid.
  const std::string_view separator = rest.substr(0, 1);
  if (separator.empty() || !IsSeparator(separator[0])) return std::nullopt;
  rest.remove_prefix(1);
  parts.month = TakeDigits(rest);
  // An empty view also differs from the separator, so a text ending after the month fails here, as
  // does 30/04-2006.
  if (rest.substr(0, 1) != separator) return std::nullopt;
  rest.remove_prefix(1);
  parts.year = TakeDigits(rest);
  if (!rest.empty()) return std::nullopt;
  return parts;
}

}  // namespace

Date DateValue(std::string_view text, std::string_view field) {
  const auto parts = SplitDate(text);
  const auto refuse = [&](std::string_view why) {
    return ConversionError(std::string(field) + ": " + Quoted(text) + " " + std::string(why));
  };
  // The test of parts comes first because the others dereference it.
  if (!parts || parts->day.length < 1 || parts->day.length > 2 || parts->month.length < 1 ||
      parts->month.length > 2 || parts->year.length < 1) {
    throw refuse("is not a date (dd/mm/yyyy)");
  }
  if (parts->year.length <= 2) throw refuse("has a short year; type the year in full (dd/mm/yyyy)");
  if (parts->year.length > 4 || parts->year.value < kFirstYear || parts->year.value > kLastYear) {
    throw refuse("is not a date (years run from 100 to 9999)");
  }
  // Day and month have at most two digits, so they fit the chrono types unchanged, and a month 13
  // or a 31 April reaches ok() to be refused there.
  const Date date{std::chrono::year{parts->year.value},
                  std::chrono::month{static_cast<unsigned>(parts->month.value)},
                  std::chrono::day{static_cast<unsigned>(parts->day.value)}};
  if (!date.ok()) throw refuse("is not a date (dd/mm/yyyy)");
  return date;
}

int Year(const Date& date) { return static_cast<int>(date.year()); }

// The first day is not counted: 01/01/2006 to 31/12/2006 gives 364, so a count including both ends
// needs one more.
long DateDiffDays(const Date& first, const Date& second) {
  return static_cast<long>((std::chrono::sys_days{second} - std::chrono::sys_days{first}).count());
}

Date AnniversaryIn(const Date& date, int year) {
  const std::chrono::year targetYear{year};
  const Date anniversary{targetYear, date.month(), date.day()};
  if (anniversary.ok()) return anniversary;
  // With a valid date only 29 February can fail the test above, so the last day of the month is 28
  // February here.
  return Date{targetYear / date.month() / std::chrono::last};
}

std::string DateText(const Date& date) {
  const auto year = static_cast<int>(date.year());
  const auto month = static_cast<unsigned>(date.month());
  const auto day = static_cast<unsigned>(date.day());
  return std::string{static_cast<char>('0' + day / 10),
                     static_cast<char>('0' + day % 10),
                     '/',
                     static_cast<char>('0' + month / 10),
                     static_cast<char>('0' + month % 10),
                     '/',
                     static_cast<char>('0' + year / 1000 % 10),
                     static_cast<char>('0' + year / 100 % 10),
                     static_cast<char>('0' + year / 10 % 10),
                     static_cast<char>('0' + year % 10)};
}

}  // namespace depreciation
