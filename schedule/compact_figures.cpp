// SPDX-License-Identifier: GPL-3.0-or-later
#include "compact_figures.h"

#include <algorithm>
#include <array>
#include <limits>

namespace depreciation {
namespace {

constexpr std::array<std::int64_t, 4> kDenominators = {0, 12, 365, 366};
constexpr std::uint8_t kNoDenominator = 0xff;
constexpr std::uint8_t kFormBits = 0x7;
constexpr std::uint8_t kCapped = 0x8;
constexpr std::uint8_t kDisposed = 0x10;
constexpr std::uint8_t kWhole = 0x20;

std::uint8_t DenominatorCode(std::int64_t denominator) {
  switch (denominator) {
    case 0:
      return 0;
    case 12:
      return 1;
    case 365:
      return 2;
    case 366:
      return 3;
    default:
      return kNoDenominator;
  }
}

bool FitsInt16(std::int64_t number) {
  return number >= std::numeric_limits<std::int16_t>::min() &&
         number <= std::numeric_limits<std::int16_t>::max();
}

template <typename Value>
const Value& Found(const std::vector<std::pair<int, Value>>& values, int row) {
  const auto found = std::lower_bound(
      values.begin(), values.end(), row,
      [](const std::pair<int, Value>& entry, int wanted) { return entry.first < wanted; });
  return found->second;
}

// `left` plus or less `right` in cents; false when beyond what cents hold.
bool Sum(std::int64_t left, std::int64_t right, std::int64_t& sum) {
  return !__builtin_add_overflow(left, right, &sum);
}
bool Difference(std::int64_t left, std::int64_t right, std::int64_t& difference) {
  return !__builtin_sub_overflow(left, right, &difference);
}

}  // namespace

void CompactFigures::Clear() {
  rows_.clear();
  accumulate_ = Amount();
  cappedCharges_.clear();
  wholeRows_.clear();
}

void CompactFigures::Reserve(int rows) {
  if (rows > 0) rows_.reserve(static_cast<std::size_t>(rows));
}

bool CompactFigures::FitsTerms(const RowFigures& figures, const RowWorking& working) const {
  // B/F and C/F follow from the value and the Accumulates, as the calculation works them out.
  std::int64_t value = 0;
  std::int64_t before = 0;
  std::int64_t broughtForward = 0;
  std::int64_t accumulate = 0;
  return working.value == terms_.value && working.residual == terms_.residual &&
         working.annual == terms_.annual && working.life == terms_.life &&
         working.disposalDate == terms_.disposalDate && FitsInt16(figures.days) &&
         FitsInt16(working.numerator) && DenominatorCode(working.denominator) != kNoDenominator &&
         Sum(figures.carriedForward.Cents(), figures.accumulate.Cents(), value) &&
         value == bookValue_.Cents() &&
         Difference(figures.accumulate.Cents(), figures.depreciation.Cents(), before) &&
         Difference(value, before, broughtForward) &&
         broughtForward == figures.broughtForward.Cents() && before == accumulate_.Cents() &&
         Sum(accumulate_.Cents(), figures.depreciation.Cents(), accumulate) &&
         accumulate == figures.accumulate.Cents() &&
         (working.capped || working.charge == figures.depreciation);
}

void CompactFigures::Append(const RowFigures& figures, const RowWorking& working) {
  const int index = Count();
  if (index == 0) {
    terms_ = working;
    std::int64_t value = 0;
    bookValue_ = Amount::FromCents(
        Sum(figures.carriedForward.Cents(), figures.accumulate.Cents(), value) ? value : 0);
  }
  if (!FitsTerms(figures, working)) {
    // Kept whole; its Depreciation still adds to the Accumulate of the rows after it.
    Row& row = rows_.emplace_back();
    row.flags = kWhole;
    wholeRows_.push_back({index, {figures, working}});
    accumulate_ = figures.accumulate;
    return;
  }
  Row& row = rows_.emplace_back();
  row.depreciation = figures.depreciation;
  accumulate_ = figures.accumulate;
  row.year = figures.year;
  row.days = static_cast<std::int16_t>(figures.days);
  row.numerator = static_cast<std::int16_t>(working.numerator);
  row.denominator = DenominatorCode(working.denominator);
  row.flags = static_cast<std::uint8_t>(static_cast<std::uint8_t>(working.form) |
                                        (working.capped ? kCapped : 0) |
                                        (working.disposed ? kDisposed : 0));
  if (working.capped) cappedCharges_.emplace_back(index, working.charge);
}

WorkedRow CompactFigures::At(int index) const {
  const Row& row = rows_.at(static_cast<std::size_t>(index));
  if ((row.flags & kWhole) != 0) return Found(wholeRows_, index);
  WorkedRow worked{{}, terms_};
  RowFigures& figures = worked.figures;
  // The Accumulate: the sum of the Depreciations, from the last row kept whole before it.
  Amount accumulate;
  int first = 0;
  for (int earlier = index - 1; earlier >= 0; --earlier) {
    if ((rows_[static_cast<std::size_t>(earlier)].flags & kWhole) != 0) {
      accumulate = Found(wholeRows_, earlier).figures.accumulate;
      first = earlier + 1;
      break;
    }
  }
  for (int summed = first; summed <= index; ++summed) {
    accumulate += rows_[static_cast<std::size_t>(summed)].depreciation;
  }
  figures.year = row.year;
  figures.days = row.days;
  figures.depreciation = row.depreciation;
  figures.accumulate = accumulate;
  figures.carriedForward = bookValue_ - accumulate;
  figures.broughtForward = bookValue_ - (accumulate - row.depreciation);
  RowWorking& working = worked.working;
  working.form = static_cast<ChargeForm>(row.flags & kFormBits);
  working.capped = (row.flags & kCapped) != 0;
  working.disposed = (row.flags & kDisposed) != 0;
  working.numerator = row.numerator;
  working.denominator = kDenominators.at(row.denominator);
  working.charge = working.capped ? Found(cappedCharges_, index) : row.depreciation;
  return worked;
}

}  // namespace depreciation
