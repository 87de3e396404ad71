// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/compact_figures.h"

#include <algorithm>
#include <array>

namespace depreciation {
namespace {

// A row's two bytes: its Day (9 bits), the form of its charge (3 bits; 7 is a row kept whole),
// capped, disposed of, and its divisor's code (2 bits).
constexpr unsigned kDayBits = 9;
// 511, the highest Day nine bits hold; with all nine bits set, it is also the mask At reads the
// Day with.
constexpr std::int64_t kMostDays = (1 << kDayBits) - 1;
constexpr unsigned kFormShift = kDayBits;
constexpr std::uint16_t kFormMask = 0x7;
// Each ChargeForm must stay below this value: a form of 7 would read back as a row kept whole, and
// a higher one would spill into kCapped.
constexpr std::uint16_t kWholeForm = 0x7;
constexpr std::uint16_t kCapped = 1U << 12;
constexpr std::uint16_t kDisposed = 1U << 13;
constexpr unsigned kDenominatorShift = 14;
// Indexed by the code DenominatorCode gives, so the two must keep the same order.
constexpr std::array<std::int64_t, 4> kDenominators = {0, 12, 365, 366};
// One more than two bits can hold; Fits tests for it, so it is never packed into a row.
constexpr unsigned kNoDenominator = 4;

unsigned DenominatorCode(std::int64_t denominator) {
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

// The numerator a row's form has unless it is kept apart: the Day, by days; else 0.
std::int64_t UsualNumerator(ChargeForm form, std::int64_t days) {
  // Append leaves out a numerator equal to this and At puts it back, so both have to use the same
  // rule.
  return form == ChargeForm::ByDays ? days : 0;
}

// False means the sum overflowed and must not be used; Fits then fails and the row is kept whole.
bool Sum(std::int64_t left, std::int64_t right, std::int64_t& sum) {
  return !__builtin_add_overflow(left, right, &sum);
}
bool Difference(std::int64_t left, std::int64_t right, std::int64_t& difference) {
  return !__builtin_sub_overflow(left, right, &difference);
}

// The value kept apart for `row`, if any; `next` walks the entries in order.
template <typename Value>
const Value* KeptFor(const std::vector<std::pair<int, Value>>& kept, std::size_t& next, int row) {
  // Rows must be asked for in rising order without skipping one that has an entry, since an entry
  // passed over would hold `next` back for good.
  if (next < kept.size() && kept[next].first == row) return &kept[next++].second;
  return nullptr;
}

template <typename Value>
const Value* Lookup(const std::vector<std::pair<int, Value>>& kept, int row) {
  // The binary search relies on Append adding entries by rising index.
  const auto found = std::lower_bound(
      kept.begin(), kept.end(), row,
      [](const std::pair<int, Value>& entry, int wanted) { return entry.first < wanted; });
  return found != kept.end() && found->first == row ? &found->second : nullptr;
}

}  // namespace

// terms_, value_ and firstYear_ may keep their old contents, because Append sets them again when
// the count is 0.
void CompactFigures::Clear() {
  rows_.clear();
  depreciations_.clear();
  numerators_.clear();
  charges_.clear();
  wholeRows_.clear();
  accumulate_ = Amount();
}

void CompactFigures::Reserve(int rows) {
  if (rows > 0) rows_.reserve(static_cast<std::size_t>(rows));
}

// Tests whether At could rebuild this row exactly. accumulate_ must still be the previous row's:
// with a value of 1000.00, 200.00 accumulated and a Depreciation of 100.00, the row must show B/F
// 800.00, Accumulate 300.00 and C/F 700.00. An uncapped charge must equal the Depreciation, since
// At takes it from there.
bool CompactFigures::Fits(const RowFigures& figures, const RowWorking& working) const {
  std::int64_t broughtForward = 0;
  std::int64_t accumulate = 0;
  std::int64_t carriedForward = 0;
  return working.value == terms_.value && working.residual == terms_.residual &&
         working.annual == terms_.annual && working.life == terms_.life &&
         working.disposalDate == terms_.disposalDate && figures.year == firstYear_ + Count() &&
         figures.days >= 0 && figures.days <= kMostDays &&
         DenominatorCode(working.denominator) != kNoDenominator &&
         // B/F, Accumulate and C/F as the calculation works them out.
         Difference(value_.Cents(), accumulate_.Cents(), broughtForward) &&
         broughtForward == figures.broughtForward.Cents() &&
         Sum(accumulate_.Cents(), figures.depreciation.Cents(), accumulate) &&
         accumulate == figures.accumulate.Cents() &&
         Difference(value_.Cents(), accumulate, carriedForward) &&
         carriedForward == figures.carriedForward.Cents() &&
         (working.capped || working.charge == figures.depreciation);
}

void CompactFigures::Append(const RowFigures& figures, const RowWorking& working) {
  const int index = Count();
  // The terms are set before Fits compares against them. The first row's B/F serves as the value
  // for the whole schedule.
  if (index == 0) {
    terms_ = working;
    value_ = figures.broughtForward;
    firstYear_ = figures.year;
  }
  if (!Fits(figures, working)) {
    // A whole row still takes its two bytes, so that Count and the indexes of later rows stay in
    // step.
    rows_.push_back(static_cast<std::uint16_t>(kWholeForm << kFormShift));
    wholeRows_.push_back({index, {figures, working}});
    // Later rows are checked against this row's own Accumulate, and At restarts its sum from the
    // same figure.
    accumulate_ = figures.accumulate;
    return;
  }
  // A capped row with a Day of 245 over 365 packs to 245 + 4096 + 2 * 16384 = 37109, plus 512
  // times its form.
  rows_.push_back(static_cast<std::uint16_t>(
      static_cast<unsigned>(figures.days) | (static_cast<unsigned>(working.form) << kFormShift) |
      (working.capped ? kCapped : 0U) | (working.disposed ? kDisposed : 0U) |
      (DenominatorCode(working.denominator) << kDenominatorShift)));
  if (figures.depreciation != terms_.annual)
    depreciations_.emplace_back(index, figures.depreciation);
  if (working.numerator != UsualNumerator(working.form, figures.days)) {
    numerators_.emplace_back(index, working.numerator);
  }
  if (working.capped) charges_.emplace_back(index, working.charge);
  accumulate_ = figures.accumulate;
}

WorkedRow CompactFigures::At(int index) const {
  // at() raises std::out_of_range for a bad index, a negative one included, as the cast makes it
  // huge. The loop below can then index unchecked.
  const std::uint16_t bits = rows_.at(static_cast<std::size_t>(index));
  // Append writes the mark and the entry together, so the lookup finds one.
  if (((bits >> kFormShift) & kFormMask) == kWholeForm) return *Lookup(wholeRows_, index);

  // The Accumulate before the row: the Depreciations summed from the first row, or from the
  // Accumulate of the last row kept whole.
  Amount accumulate;
  std::size_t nextDepreciation = 0;
  for (int row = 0; row < index; ++row) {
    const std::uint16_t earlier = rows_[static_cast<std::size_t>(row)];
    const Amount* kept = KeptFor(depreciations_, nextDepreciation, row);
    if (((earlier >> kFormShift) & kFormMask) == kWholeForm) {
      // Replaces the sum instead of adding to it, as a whole row's figures need not follow from
      // the rows before.
      accumulate = Lookup(wholeRows_, row)->figures.accumulate;
    } else {
      accumulate += kept != nullptr ? *kept : terms_.annual;
    }
  }
  // Carries on with the loop's cursor, which has passed the entries of all earlier rows.
  const Amount* keptDepreciation = KeptFor(depreciations_, nextDepreciation, index);

  // The copy brings value, residual, annual charge, life and disposal date; the first row's own
  // form, flags, divisor, numerator and charge come along and are overwritten below.
  WorkedRow worked{{}, terms_};
  RowFigures& figures = worked.figures;
  // The narrowing loses nothing, because Fits found this sum equal to the year appended.
  figures.year = static_cast<std::int16_t>(firstYear_ + index);
  figures.days = bits & kMostDays;
  figures.depreciation = keptDepreciation != nullptr ? *keptDepreciation : terms_.annual;
  figures.broughtForward = value_ - accumulate;
  figures.accumulate = accumulate + figures.depreciation;
  figures.carriedForward = value_ - figures.accumulate;
  RowWorking& working = worked.working;
  working.form = static_cast<ChargeForm>((bits >> kFormShift) & kFormMask);
  working.capped = (bits & kCapped) != 0;
  working.disposed = (bits & kDisposed) != 0;
  working.denominator = kDenominators.at(bits >> kDenominatorShift);
  const std::int64_t* numerator = Lookup(numerators_, index);
  working.numerator =
      numerator != nullptr ? *numerator : UsualNumerator(working.form, figures.days);
  const Amount* charge = Lookup(charges_, index);
  working.charge = charge != nullptr ? *charge : figures.depreciation;
  return worked;
}

}  // namespace depreciation
