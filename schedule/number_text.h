// SPDX-License-Identifier: GPL-3.0-or-later
// Reading number texts as single or double precision, and narrowing a double to single.
//
// A number text is: optional blanks, an optional + or -, digits (plain, or grouped by commas in
// threes), an optional point with digits after it, optional blanks; at least one digit in all.
// The result is the nearest value of the asked width to the exact decimal.
#pragma once

#include <string>
#include <string_view>

namespace depreciation {

// `field` names the source in messages. Raises ConversionError for a text that is no number
// and OverflowError for a number beyond the width's range; a number too small becomes zero.
float TextToSingle(std::string_view text, std::string_view field);
double TextToDouble(std::string_view text, std::string_view field);

// The nearest single to `value`; beyond its range an OverflowError whose message begins with
// `what`, which names the field and text the value came from.
float NumberToSingle(double value, std::string_view what);

// True when `value` is finite and rounds to a finite single.
bool FitsSingle(double value);

// The nearest single to a `value` for which FitsSingle holds.
float NearestSingle(double value);

// The shortest text that reads back as `value` ("0.1", "1e+38"), for messages.
std::string ShortestText(double value);

}  // namespace depreciation
