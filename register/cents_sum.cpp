// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/cents_sum.h"

#include <limits>
#include <string>

#include "schedule/errors.h"

namespace depreciation {

// Returns the wide sum as an amount when it fits in 64 bits, both limits included, and otherwise
// writes out its digits for the OverflowError.
Amount CentsSum::Total(std::string_view what) const {
  if (cents_ >= std::numeric_limits<std::int64_t>::min() &&
      cents_ <= std::numeric_limits<std::int64_t>::max()) {
    return Amount::FromCents(static_cast<std::int64_t>(cents_));
  }
  // Digits and grouping as FormatAmount writes them, for a magnitude past 64 bits.
  __extension__ using WideMagnitude = unsigned __int128;
  // Subtracting in the unsigned type gives the magnitude even of the lowest 128-bit value, whose
  // signed negation would overflow.
  const WideMagnitude magnitude = cents_ < 0 ? WideMagnitude(0) - static_cast<WideMagnitude>(cents_)
                                             : static_cast<WideMagnitude>(cents_);
  const auto digit = [](WideMagnitude number) {
    return static_cast<char>('0' + static_cast<int>(number % 10));
  };
  std::string digits{'.', digit(magnitude / 10), digit(magnitude)};
  WideMagnitude whole = magnitude / 100;
  // Digits go in from the right, with a comma ahead of every third: 1234567 cents starts as ".67"
  // and grows to "12,345.67".
  for (int count = 0; whole > 0; ++count, whole /= 10) {
    if (count > 0 && count % 3 == 0) digits.insert(digits.begin(), ',');
    digits.insert(digits.begin(), digit(whole));
  }
  if (cents_ < 0) digits.insert(digits.begin(), '-');
  throw OverflowError(std::string(what) + ": the sum " + digits +
                      " is beyond the largest amount that can be held");
}

}  // namespace depreciation
