// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/cell_values.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>

namespace depreciation {
namespace {

// Past 31/12/9999 in either system: no serial of a year this program reads is larger.
constexpr double kLastSerial = 2958465;
constexpr long kFirstTrueSerial1900 = 61;  // 01/03/1900; below it the system is a day out
constexpr long kFalseLeapDay1900 = 60;
constexpr int kLastYear = 9999;
constexpr long kLettersInAlphabet = 26;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void AppendTwoDigits(std::string& out, unsigned value) {
  out += static_cast<char>('0' + value / 10);
  out += static_cast<char>('0' + value % 10);
}

std::string DayFirst(const std::chrono::year_month_day& date) {
  std::string text;
  AppendTwoDigits(text, static_cast<unsigned>(date.day()));
  text += '/';
  AppendTwoDigits(text, static_cast<unsigned>(date.month()));
  text += '/';
  const auto year = static_cast<unsigned>(static_cast<int>(date.year()));
  AppendTwoDigits(text, year / 100);
  AppendTwoDigits(text, year % 100);
  return text;
}

std::optional<unsigned> Digits(std::string_view text) {
  unsigned value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

}  // namespace

std::optional<double> ReadCellNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.starts_with('+')) text.remove_prefix(1);
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(number)) {
    return std::nullopt;
  }
  return number;
}

std::string ShortestDecimal(double number) {
  // The longest fixed form of a finite double: 309 digits, a sign and a point; or 0. and 1074
  // digits for the smallest.
  std::array<char, 1100> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), number, std::chars_format::fixed);
  return {buffer.data(), result.ptr};
}

std::optional<std::string> SerialAsDate(double serial, DateSystem system) {
  if (!(serial >= 0 && serial < kLastSerial + 1)) return std::nullopt;
  const auto day = static_cast<long>(std::floor(serial));
  using std::chrono::days;
  using std::chrono::sys_days;
  sys_days date;
  if (system == DateSystem::From1904) {
    date = sys_days{std::chrono::year{1904} / 1 / 1} + days{day};
  } else if (day >= kFirstTrueSerial1900) {
    date = sys_days{std::chrono::year{1899} / 12 / 30} + days{day};
  } else if (day >= 1 && day < kFalseLeapDay1900) {
    date = sys_days{std::chrono::year{1899} / 12 / 31} + days{day};
  } else {
    return std::nullopt;
  }
  const std::chrono::year_month_day civil{date};
  if (static_cast<int>(civil.year()) > kLastYear) return std::nullopt;
  return DayFirst(civil);
}

std::string SerialNotADate(double serial, DateSystem system) {
  std::string text = "the date serial " + ShortestDecimal(serial);
  const bool from1904 = system == DateSystem::From1904;
  if (!from1904 && std::floor(serial) == kFalseLeapDay1900) {
    return text + " (29/02/1900, a day the 1900 date system counts that never was)";
  }
  if (serial < (from1904 ? 0 : 1)) {
    return text + (from1904 ? " (before 01/01/1904)" : " (before 01/01/1900)");
  }
  return text + " (after 31/12/9999)";
}

namespace {

// hh[:mm[:ss[(.|,)fraction]]] from `at`, then Z or an offset ±hh[[:]mm], to the text's end: the
// time of day ISO 8601 lets follow a date's T.
bool IsIsoTime(std::string_view text) {
  const auto twoDigits = [&text](unsigned most) {
    if (text.size() < 2 || !IsDigit(text[0]) || !IsDigit(text[1])) return false;
    const auto value = static_cast<unsigned>((text[0] - '0') * 10 + (text[1] - '0'));
    text.remove_prefix(2);
    return value <= most;
  };
  if (!twoDigits(24)) return false;
  if (text.starts_with(':')) {
    text.remove_prefix(1);
    if (!twoDigits(59)) return false;
    if (text.starts_with(':')) {
      text.remove_prefix(1);
      if (!twoDigits(60)) return false;
      if (text.starts_with('.') || text.starts_with(',')) {
        text.remove_prefix(1);
        if (text.empty() || !IsDigit(text.front())) return false;
        while (!text.empty() && IsDigit(text.front())) text.remove_prefix(1);
      }
    }
  }
  if (text.empty()) return true;
  if (text == "Z") return true;
  if (!text.starts_with('+') && !text.starts_with('-')) return false;
  text.remove_prefix(1);
  if (!twoDigits(23)) return false;
  if (text.starts_with(':')) text.remove_prefix(1);
  return text.empty() || (twoDigits(59) && text.empty());
}

}  // namespace

std::optional<std::string> IsoDateAsDayFirst(std::string_view text, bool timeMayFollow) {
  constexpr std::size_t kLength = 10;  // YYYY-MM-DD
  if (text.size() < kLength || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (text.size() > kLength &&
      !(timeMayFollow && text[kLength] == 'T' && IsIsoTime(text.substr(kLength + 1)))) {
    return std::nullopt;
  }
  const auto year = Digits(text.substr(0, 4));
  const auto month = Digits(text.substr(5, 2));
  const auto day = Digits(text.substr(8, 2));
  if (!year || !month || !day) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{static_cast<int>(*year)},
                                         std::chrono::month{*month}, std::chrono::day{*day}};
  if (!date.ok()) return std::nullopt;
  return DayFirst(date);
}

bool IsBuiltInDateFormat(long id) {
  // 14-17 and 22 the dates of every locale, 27-36 and 50-58 those of the East Asian ones; 18-21
  // and 45-47 are times of day and durations.
  return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

namespace {

bool IsLetter(char c, char lower) { return c == lower || c == lower - 'a' + 'A'; }

}  // namespace

bool IsDateFormatCode(std::string_view code) {
  // A code shows a date when it has a day or a year, or a month: an m that is not minutes (an m
  // after an hour, or before seconds). Elapsed times ([h], [mm]) and AM/PM are no dates.
  bool afterHour = false;  // the last date or time letter was an hour
  std::size_t monthAt = std::string_view::npos;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"') {
      const std::size_t close = code.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (c == '[') {
      const std::size_t close = code.find(']', i + 1);
      if (close == std::string_view::npos) return false;
      const std::string_view inside = code.substr(i + 1, close - i - 1);
      afterHour = !inside.empty() && IsLetter(inside.front(), 'h');
      i = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;  // the next character is shown as it is, or fills or spaces
    } else if (IsLetter(c, 'a') && (code.substr(i, 5) == "AM/PM" || code.substr(i, 5) == "am/pm" ||
                                    code.substr(i, 3) == "A/P" || code.substr(i, 3) == "a/p")) {
      i += code[i + 1] == '/' ? 2 : 4;
    } else if (IsLetter(c, 'd') || IsLetter(c, 'y')) {
      return true;
    } else if (IsLetter(c, 'h')) {
      afterHour = true;
      monthAt = std::string_view::npos;
    } else if (IsLetter(c, 's')) {
      monthAt = std::string_view::npos;  // the m before was minutes
      afterHour = false;
    } else if (IsLetter(c, 'm')) {
      std::size_t end = i;
      while (end < code.size() && IsLetter(code[end], 'm')) ++end;
      if (monthAt != std::string_view::npos) return true;  // a month before this m
      if (!afterHour) monthAt = i;                         // a month, unless seconds follow
      afterHour = false;
      i = end - 1;
    }
  }
  return monthAt != std::string_view::npos;
}

std::string CellReference(long column, long row) {
  std::string letters;
  for (long rest = column + 1; rest > 0; rest = (rest - 1) / kLettersInAlphabet) {
    letters.insert(letters.begin(), static_cast<char>('A' + (rest - 1) % kLettersInAlphabet));
  }
  return letters + std::to_string(row);
}

std::optional<CellPosition> ReadCellReference(std::string_view text, long mostColumns,
                                              long mostRows) {
  long column = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= 'A' && text[i] <= 'Z'; ++i) {
    column = column * kLettersInAlphabet + (text[i] - 'A' + 1);
    if (column > mostColumns) return std::nullopt;
  }
  if (i == 0 || i == text.size()) return std::nullopt;
  long row = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    row = row * 10 + (text[i] - '0');
    if (row > mostRows) return std::nullopt;
  }
  if (row < 1) return std::nullopt;
  return CellPosition{column - 1, row};
}

}  // namespace depreciation
