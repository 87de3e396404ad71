// SPDX-License-Identifier: GPL-3.0-or-later
// Amounts in the pattern "#,###.00" (10,000.00, .91, -400.00, .00) and rounding to cents.
//
// Both start from the shortest decimal that reads back as the same value in the value's own
// width, then round that decimal to two places, halves away from zero. So the single typed as
// 123456.78 shows 123,456.78, and 2.675 rounds to 2.68. A result of zero never has a minus sign.
#pragma once

#include <string>
#include <string_view>

namespace depreciation {

std::string FormatAmount(float amount);
std::string FormatAmount(double amount);

// A number text (read as a double by the number-text rules) formatted as that number;
// `field` names it if it is no number.
std::string FormatAmount(std::string_view text, std::string_view field);

// `value` rounded to two decimal places.
double RoundToCents(double value);

}  // namespace depreciation
