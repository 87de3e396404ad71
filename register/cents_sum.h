// SPDX-License-Identifier: GPL-3.0-or-later
// An exact sum of amounts that cannot overflow on the way: held wider than an amount, so that
// only a total beyond the range of amounts is an error, whatever the order of the terms.
#pragma once

#include <string_view>

#include "schedule/amount.h"

namespace depreciation {

class CentsSum {
 public:
  void Add(Amount amount) { cents_ += amount.Cents(); }
  void Add(const CentsSum& other) { cents_ += other.cents_; }

  // The sum as an amount; OverflowError naming `what` and the sum when it is beyond the range
  // of amounts.
  Amount Total(std::string_view what) const;

 private:
  // 2^127 cents hold more terms of the largest amount than any register can have.
  __extension__ using WideCents = __int128;
  WideCents cents_ = 0;
};

}  // namespace depreciation
