// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_entry.h"

#include <array>
#include <cstdio>

namespace depreciation {

// Formats dates and amounts as the plain text that the journal writers share, working in whole
// cents so that nothing is rounded.
std::string IsoDate(const Date& date) {
  std::array<char, 16> text{};
  const int length =
      std::snprintf(text.data(), text.size(), "%04d-%02u-%02u", static_cast<int>(date.year()),
                    static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return {text.data(), static_cast<std::size_t>(length)};
}

std::string PlainAmount(Amount amount) {
  const std::int64_t cents = amount.Cents();
  // Unsigned, so that the most negative amount has a magnitude too.
  const std::uint64_t magnitude =
      cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  // The sign is kept apart because whole units can be zero: -91 cents has magnitude 91, giving
  // "-", "0", ".", "9" and "1", so -0.91.
  std::string text = cents < 0 ? "-" : "";
  text += std::to_string(magnitude / 100);
  text += '.';
  text += static_cast<char>('0' + magnitude % 100 / 10);
  text += static_cast<char>('0' + magnitude % 10);
  return text;
}

}  // namespace depreciation
