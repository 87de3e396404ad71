// SPDX-License-Identifier: GPL-3.0-or-later
#include "int16_conversions.h"

#include <cmath>
#include <limits>

#include "errors.h"

namespace depreciation {

std::int16_t NearestInt16(double value, std::string_view what) {
  const double nearest = std::round(value);
  if (!(nearest >= std::numeric_limits<std::int16_t>::min() &&
        nearest <= std::numeric_limits<std::int16_t>::max())) {
    throw OverflowError(std::string(what) + " is outside the range -32768 to 32767");
  }
  return static_cast<std::int16_t>(nearest);
}

std::int16_t Incremented(std::int16_t counter, std::string_view counterName) {
  if (counter == std::numeric_limits<std::int16_t>::max()) {
    throw OverflowError(std::string(counterName) + ": " + Quoted(DecimalText(counter)) +
                        " cannot go past 32767");
  }
  return static_cast<std::int16_t>(counter + 1);
}

std::string DecimalText(long value) { return std::to_string(value); }

}  // namespace depreciation
