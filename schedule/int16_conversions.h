// SPDX-License-Identifier: GPL-3.0-or-later
// The 16-bit signed counters of a schedule run: conversion to them, incrementing them, and the
// decimal text of whole numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace depreciation {

// `value` as a 16-bit integer. Outside -32768 to 32767 an OverflowError whose message begins
// with `what`, which names the field and text of the value.
std::int16_t ToInt16(std::int64_t value, std::string_view what);

// `counter` plus 1; OverflowError, naming the counter, past 32767.
std::int16_t Incremented(std::int16_t counter, std::string_view counterName);

// Decimal digits with a leading minus sign when negative: 2008 gives "2008".
std::string DecimalText(std::int64_t value);

}  // namespace depreciation
