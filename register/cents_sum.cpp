// SPDX-License-Identifier: GPL-3.0-or-later
#include "cents_sum.h"

#include <limits>
#include <string>

#include "errors.h"

namespace depreciation {

Amount CentsSum::Total(std::string_view what) const {
  if (cents_ >= std::numeric_limits<std::int64_t>::min() &&
      cents_ <= std::numeric_limits<std::int64_t>::max()) {
    return Amount::FromCents(static_cast<std::int64_t>(cents_));
  }
  // Digits and grouping as FormatAmount writes them, for a magnitude past 64 bits.
  __extension__ using WideMagnitude = unsigned __int128;
  WideMagnitude magnitude = cents_ < 0 ? WideMagnitude(0) - static_cast<WideMagnitude>(cents_)
                                       : static_cast<WideMagnitude>(cents_);
  std::string digits;
  for (int place = 0; place < 2 || magnitude > 0; ++place) {
    if (place == 2) digits.insert(digits.begin(), '.');
    if (place > 2 && place % 3 == 2) digits.insert(digits.begin(), ',');
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  }
  if (cents_ < 0) digits.insert(digits.begin(), '-');
  throw OverflowError(std::string(what) + ": the sum " + digits +
                      " is beyond the largest amount that can be held");
}

}  // namespace depreciation
