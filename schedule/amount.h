// SPDX-License-Identifier: GPL-3.0-or-later
// Amounts of money held exactly, in whole cents, with checked arithmetic; their reading from
// number texts and their writing in the pattern "#,###.00" (10,000.00, .91, -400.00, .00).
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace depreciation {

class Amount {
 public:
  constexpr Amount() = default;
  static constexpr Amount FromCents(std::int64_t cents) { return Amount(cents); }
  constexpr std::int64_t Cents() const { return cents_; }
  constexpr bool IsNegative() const { return cents_ < 0; }
  friend constexpr bool operator==(Amount, Amount) = default;
  friend constexpr std::strong_ordering operator<=>(Amount left, Amount right) {
    return left.cents_ <=> right.cents_;
  }

  // Beyond the 64-bit range of cents, an OverflowError that names both amounts.
  friend Amount operator+(Amount left, Amount right);
  friend Amount operator-(Amount left, Amount right);
  Amount& operator+=(Amount other) { return *this = *this + other; }

 private:
  constexpr explicit Amount(std::int64_t cents) : cents_(cents) {}
  std::int64_t cents_ = 0;
};

// The largest magnitude a typed amount may have: 99,999,999,999,999.99.
inline constexpr Amount kLargestAmount = Amount::FromCents(9'999'999'999'999'999);

// The magnitude of `amount`.
Amount Magnitude(Amount amount);

// `amount` times `numerator` over `denominator` (which is not 0), worked out exactly and then
// rounded to cents, halves away from zero.
Amount ProRata(Amount amount, std::int64_t numerator, std::int64_t denominator);

// A number text (any number of digits) rounded to cents, halves away from zero: 2.675 is 2.68.
// ConversionError for a text that is no number, OverflowError for a magnitude beyond
// kLargestAmount once rounded; both name `field` and the text.
Amount ReadAmount(std::string_view text, std::string_view field);

// "#,###.00": a minus sign for a negative amount, the integer part grouped by commas in threes
// (no digit at all when it is 0), a point and the two cent digits.
std::string FormatAmount(Amount amount);

}  // namespace depreciation
