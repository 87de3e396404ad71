// SPDX-License-Identifier: GPL-3.0-or-later
// What a spreadsheet's cells hold, as texts: numbers as their shortest decimal, date serials and
// date values as dd/mm/yyyy, and the cell references that name them (C793).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace depreciation {

// The number a cell's XML writes, as its double; none for a text that is not a finite number.
std::optional<double> ReadCellNumber(std::string_view text);

// The shortest decimal that reads back as `number`, never in exponent form:
// 1234.5599999999999 -> "1234.56", 1e+16 -> "10000000000000000".
std::string ShortestDecimal(double number);

enum class DateSystem { From1900, From1904 };

// A date serial as dd/mm/yyyy, its time of day ignored; none for a serial that is no day of
// the years up to 9999 (in the 1900 system, serial 60, the false 29/02/1900, and those below 1).
std::optional<std::string> SerialAsDate(double serial, DateSystem system);

// Why a serial is no date, for a message: "the date serial 60 (...)".
std::string SerialNotADate(double serial, DateSystem system);

// A date written YYYY-MM-DD, zero padded, as dd/mm/yyyy; `timeMayFollow` lets an ISO 8601 time
// of day follow a "T" (hh[:mm[:ss[.fraction]]], then Z or an offset, as an OpenDocument date
// value or an xlsx date cell has). None for any other text or a day the month does not have.
std::optional<std::string> IsoDateAsDayFirst(std::string_view text, bool timeMayFollow);

// True for the number formats that show a number as a date: the built-in ones numbered 14 to
// 17, 22, and the East Asian 27 to 36 and 50 to 58; format codes with a day, a month or a year
// outside quotes and brackets. Times of day and durations (18 to 21, 45 to 47, [h]:mm, mm:ss)
// are not dates.
bool IsBuiltInDateFormat(long id);
bool IsDateFormatCode(std::string_view code);

// "C793" for the cell in column 2 (from 0) of row 793.
std::string CellReference(long column, long row);

struct CellPosition {
  long column = 0;  // from 0
  long row = 0;     // from 1
};
// The column and row of a reference such as "C793", columns up to `mostColumns` and rows up to
// `mostRows`; none for anything else.
std::optional<CellPosition> ReadCellReference(std::string_view text, long mostColumns,
                                              long mostRows);

}  // namespace depreciation
