// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/amount.h"

#include <limits>

#include "schedule/errors.h"
#include "schedule/exact_decimal.h"
#include "schedule/int16_conversions.h"

namespace depreciation {
namespace {

// Wide enough for a cent amount times a 64-bit factor.
__extension__ using WideCents = __int128;

// Matches the 14 integer digits of kLargestAmount, so the two must change together. Fourteen
// digits times 100 also stay far inside 64 bits.
constexpr std::size_t kIntegerDigitsAllowed = 14;

// `describe` is called only on failure, so a result that fits never pays for building the message.
template <typename Describe>
Amount Checked(WideCents cents, Describe&& describe) {
  if (cents > std::numeric_limits<std::int64_t>::max() ||
      cents < std::numeric_limits<std::int64_t>::min()) {
    throw OverflowError(describe() + " is beyond the largest amount that can be held");
  }
  return Amount::FromCents(static_cast<std::int64_t>(cents));
}

// `dividend` over `divisor`, both positive or zero, with halves rounded up.
WideCents RoundedQuotient(WideCents dividend, WideCents divisor) {
  const WideCents quotient = dividend / divisor;
  const WideCents remainder = dividend - quotient * divisor;
  // Comparing with what is left of the divisor finds a half without doubling: 5 over 2 gives
  // quotient 2, remainder 1, and 1 >= 1 rounds up to 3.
  return remainder >= divisor - remainder ? quotient + 1 : quotient;
}

}  // namespace

Amount operator+(Amount left, Amount right) {
  // Widening one operand first makes the sum 128-bit, so it cannot overflow before Checked tests
  // it.
  return Checked(WideCents{left.Cents()} + right.Cents(),
                 [&] { return FormatAmount(left) + " plus " + FormatAmount(right); });
}

Amount operator-(Amount left, Amount right) {
  return Checked(WideCents{left.Cents()} - right.Cents(),
                 [&] { return FormatAmount(left) + " less " + FormatAmount(right); });
}

// The subtraction is checked, so the most negative amount, which has no positive counterpart,
// throws OverflowError.
Amount Magnitude(Amount amount) { return amount.IsNegative() ? Amount() - amount : amount; }

Amount ProRata(Amount amount, std::int64_t numerator, std::int64_t denominator) {
  const WideCents product = WideCents{amount.Cents()} * numerator;
  const WideCents divisor = denominator;
  // Rounding works on magnitudes and the sign returns afterwards, which sends halves away from
  // zero: -5 cents times 1 over 2 becomes 3, then -3.
  const WideCents magnitude =
      RoundedQuotient(product < 0 ? -product : product, divisor < 0 ? -divisor : divisor);
  return Checked((product < 0) != (divisor < 0) ? -magnitude : magnitude, [&] {
    return FormatAmount(amount) + " times " + DecimalText(numerator) + " over " +
           DecimalText(denominator);
  });
}

Amount ReadAmount(std::string_view text, std::string_view field) {
  const ExactDecimal number = ReadDecimal(text, field);
  const auto tooLarge = [&] {
    return OverflowError(std::string(field) + ": " + Quoted(text) +
                         " is too large; the largest amount is " + FormatAmount(kLargestAmount));
  };
  if (number.SignificantIntegerDigits() > kIntegerDigitsAllowed) throw tooLarge();
  auto cents = static_cast<std::int64_t>(IntegerPartAtMost(number, kLargestAmount.Cents()));
  const std::string_view fraction = number.fractionDigits;
  for (std::size_t place = 0; place < 2; ++place) {
    // A missing decimal counts as 0: "2.5" goes 2, 25, 250.
    cents = cents * 10 + (place < fraction.size() ? fraction[place] - '0' : 0);
  }
  // Halves away from zero: the third decimal alone decides whether the rest is half a cent.
  if (fraction.size() > 2 && fraction[2] >= '5') ++cents;
  // Rounding can still carry past the limit: 99999999999999.995 passes the digit check but ends
  // one cent too high.
  if (cents > kLargestAmount.Cents()) throw tooLarge();
  return Amount::FromCents(number.negative ? -cents : cents);
}

std::string FormatAmount(Amount amount) {
  const std::int64_t cents = amount.Cents();
  // Unsigned, so that the most negative amount has a magnitude too.
  std::uint64_t magnitude =
      cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  char buffer[32];
  char* end = buffer + sizeof buffer;
  // Digits come out lowest first, so the text is built backwards from the end of the buffer.
  char* first = end;
  const auto twoDigits = [&first](std::uint64_t pair) {
    *--first = static_cast<char>('0' + pair % 10);
    *--first = static_cast<char>('0' + pair / 10);
  };
  twoDigits(magnitude % 100);
  magnitude /= 100;
  *--first = '.';
  // A group of three at a time: two digits and one, then the comma before the next group.
  while (magnitude >= 1000) {
    const std::uint64_t group = magnitude % 1000;
    magnitude /= 1000;
    // Inner groups keep their zeros, as in 1,005.00.
    twoDigits(group % 100);
    *--first = static_cast<char>('0' + group / 100);
    *--first = ',';
  }
  // Writes the leading group without padding, and nothing when the integer part is 0, so 91 cents
  // gives ".91".
  while (magnitude > 0) {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  if (cents < 0) *--first = '-';
  return {first, end};
}

}  // namespace depreciation
