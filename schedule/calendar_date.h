// SPDX-License-Identifier: GPL-3.0-or-later
// Calendar dates typed day first, and the day counts between them.
//
// A date text is: optional blanks, a day of 1 or 2 digits, a separator ("/", "-" or "."), a month
// of 1 or 2 digits, the same separator, a year of 3 or 4 digits from 100 to 9999, optional
// blanks. A day the month does not have is no date.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace depreciation {

using Date = std::chrono::year_month_day;

inline constexpr int kFirstYear = 100;
inline constexpr int kLastYear = 9999;

// The date a day-first text names; ConversionError, naming `field` and the text, otherwise.
Date DateValue(std::string_view text, std::string_view field);

// The calendar year of `date`.
int Year(const Date& date);

// Days from `first` to `second`: negative when `second` is earlier.
long DateDiffDays(const Date& first, const Date& second);

// The day and month of `date` in `year`; 29 February falls on 28 February in a common year.
Date AnniversaryIn(const Date& date, int year);

// "dd/mm/yyyy", each part in full with leading zeros: 30/04/2006, 01/01/0100.
std::string DateText(const Date& date);

}  // namespace depreciation
