// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/int16_conversions.h"

#include <limits>

#include "schedule/errors.h"

namespace depreciation {

std::int16_t ToInt16(std::int64_t value, std::string_view what) {
  // The range is tested while the value still has 64 bits; after the cast, 40000 would already
  // have become -25536.
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    throw OverflowError(std::string(what) + " is outside the range -32768 to 32767");
  }
  return static_cast<std::int16_t>(value);
}

std::int16_t Incremented(std::int16_t counter, std::string_view counterName) {
  // The sum is worked out as an int, so 32767 + 1 would not fail by itself: the cast back would
  // turn 32768 into -32768.
  if (counter == std::numeric_limits<std::int16_t>::max()) {
    throw OverflowError(std::string(counterName) + ": " + Quoted(DecimalText(counter)) +
                        " cannot go past 32767");
  }
  return static_cast<std::int16_t>(counter + 1);
}

std::string DecimalText(std::int64_t value) { return std::to_string(value); }

}  // namespace depreciation
