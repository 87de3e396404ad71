#include "calendar_date.h"

#include <optional>
#include <string>

#include "errors.h"

namespace depreciation {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSeparator(char c) { return c == '/' || c == '-' || c == '.'; }

// Reads a run of digits from the front of `text`; its length and value.
struct DigitRun {
  std::size_t length = 0;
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

[[noreturn]] void ThrowNotADate(std::string_view text, std::string_view field) {
  throw ConversionError(std::string(field) + ": " + Quoted(text) + " is not a date (dd/mm/yyyy)");
}

}  // namespace

Date DateValue(std::string_view text, std::string_view field) {
  std::string_view rest = text;
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);

  const DigitRun day = TakeDigits(rest);
  if (day.length < 1 || day.length > 2 || rest.empty() || !IsSeparator(rest.front())) {
    ThrowNotADate(text, field);
  }
  const char separator = rest.front();
  rest.remove_prefix(1);
  const DigitRun month = TakeDigits(rest);
  if (month.length < 1 || month.length > 2 || rest.empty() || rest.front() != separator) {
    ThrowNotADate(text, field);
  }
  rest.remove_prefix(1);
  const DigitRun year = TakeDigits(rest);
  if (!rest.empty() || year.length < 1) ThrowNotADate(text, field);
  if (year.length <= 2) {
    throw ConversionError(std::string(field) + ": " + Quoted(text) +
                          " has a short year; type the year in full (dd/mm/yyyy)");
  }
  if (year.value < kFirstYear || year.value > kLastYear) {
    throw ConversionError(std::string(field) + ": " + Quoted(text) +
                          " is not a date (years run from 100 to 9999)");
  }
  const Date date{std::chrono::year{year.value},
                  std::chrono::month{static_cast<unsigned>(month.value)},
                  std::chrono::day{static_cast<unsigned>(day.value)}};
  if (!date.ok()) ThrowNotADate(text, field);
  return date;
}

int Year(const Date& date) { return static_cast<int>(date.year()); }

long DateDiffDays(const Date& first, const Date& second) {
  return static_cast<long>((std::chrono::sys_days{second} - std::chrono::sys_days{first}).count());
}

Date AnniversaryIn(const Date& date, int year) {
  const std::chrono::year targetYear{year};
  const Date anniversary{targetYear, date.month(), date.day()};
  if (anniversary.ok()) return anniversary;
  return Date{targetYear / date.month() / std::chrono::last};
}

}  // namespace depreciation
