// SPDX-License-Identifier: GPL-3.0-or-later
// Seeded random assets under random rules, for the property tests: purchase dates across the
// calendar, values from a sub-cent fraction to the largest allowed of both signs, lives short and
// long, every year end, convention, residual value and disposal date.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "schedule/amount.h"
#include "schedule/calculation_rules.h"
#include "schedule/calendar_date.h"
#include "schedule_rules.h"

namespace depreciation {

// Draws random purchases with their rules and works out, apart from the schedule code, what a
// complete schedule for them must reach. RandomAssets::Next builds the date, value and life as
// typed texts and numbers, then chooses rules that suit them, such as a residual no larger than
// the value. Expectation reads the same texts back into amounts and dates. One generator supplies
// every draw, so adding or reordering draws changes all assets that follow for a given seed.
struct RandomAsset {
  std::string date;
  std::string value;
  std::int64_t life = 0;
  CalculationRules rules;

  std::string Describe() const {
    return date + " | " + value + " | " + std::to_string(life) + " | year end " +
           YearEndText(rules.yearEnd) + " | " + std::string(ConventionName(rules.firstYear)) +
           " | residual \"" + rules.residual + "\" | disposal \"" + rules.disposalDate + "\"";
  }

  // What the complete schedule must add up to.
  ScheduleExpectation Expectation() const {
    ScheduleExpectation expected;
    expected.value = ReadAmount(value, "Value");
    if (!rules.residual.empty()) expected.residual = ReadAmount(rules.residual, "Residual");
    const Date purchase = DateValue(date, "Purchase Date");
    expected.purchaseDate = purchase;
    expected.end = AnniversaryIn(purchase, Year(purchase) + static_cast<int>(life));
    if (!rules.disposalDate.empty()) {
      const Date disposal = DateValue(rules.disposalDate, "Disposal Date");
      // A disposal counts only when days remain between it and the end of life. On the very day of
      // that end the asset is treated as not disposed of.
      if (DateDiffDays(disposal, expected.end) > 0) {
        expected.end = disposal;
        expected.disposed = true;
      }
    }
    return expected;
  }
};

class RandomAssets {
 public:
  explicit RandomAssets(std::uint64_t seed) : random_(seed) {}

  // Both ends are included, and low must not exceed high.
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random_);
  }

  RandomAsset Next(int run) {
    RandomAsset asset;
    const int year = static_cast<int>(run % 100 == 0 ? Between(100, 200) : Between(1900, 2100));
    const int month = static_cast<int>(Between(1, 12));
    const int day = static_cast<int>(Between(1, month == 2 ? 28 + (year % 4 == 0) : 30));
    asset.date = std::to_string(day) + "/" + std::to_string(month) + "/" + std::to_string(year);
    const std::string fraction = Digits(Between(0, 3));
    // Without a fraction at least one digit is needed; with one the whole part may be empty, as in
    // ".5".
    asset.value = Digits(Between(fraction.empty() ? 1 : 0, 14));
    if (!fraction.empty()) asset.value += "." + fraction;
    const bool negative = Between(0, 4) == 0;
    if (negative) asset.value = "-" + asset.value;
    // Every 50th run gets a long life, which can carry the schedule beyond the year 9999.
    asset.life = run % 50 == 0 ? Between(100, 9899) : Between(1, 40);

    constexpr unsigned kMonths[] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    asset.rules.yearEnd = YearEnd::LastDayOf(kMonths[Between(0, 10)]);
    asset.rules.firstYear = static_cast<FirstYearConvention>(Between(0, 3));
    const Amount value = ReadAmount(asset.value, "Value");
    // One in four has no residual, one in four a residual equal to the value, leaving nothing to
    // depreciate, and the rest something between zero and the value.
    switch (Between(0, 3)) {
      case 0:
        break;
      case 1:
        asset.rules.residual = FormatAmount(value);
        break;
      default: {
        // The draw uses the magnitude so that its range is valid for negative values; the sign is
        // put back below.
        const std::int64_t cents = value.Cents() == 0 ? 0 : Between(0, Magnitude(value).Cents());
        asset.rules.residual = FormatAmount(Amount::FromCents(value.IsNegative() ? -cents : cents));
      }
    }
    if (Between(0, 1) == 0) {
      const Date purchase = DateValue(asset.date, "Purchase Date");
      // The range runs past the end of life, so some disposals come too late to matter: a life of
      // 5 allows up to 6 × 366 = 2196 days. For long lives it stops at 60 × 366 days.
      const auto disposal =
          std::chrono::sys_days{purchase} +
          std::chrono::days{Between(0, 366 * std::min<std::int64_t>(asset.life + 1, 60))};
      const Date disposalDate{disposal};
      if (Year(disposalDate) <= kLastYear) asset.rules.disposalDate = DateText(disposalDate);
    }
    return asset;
  }

 private:
  std::string Digits(std::int64_t count) {
    std::string digits;
    for (std::int64_t i = 0; i < count; ++i) digits += static_cast<char>('0' + Between(0, 9));
    return digits;
  }

  std::mt19937_64 random_;
};

}  // namespace depreciation
