// SPDX-License-Identifier: GPL-3.0-or-later
// The year-end movement: hand-worked figures of one asset in the cases a bookkeeper meets, the
// identities that tie the columns together on random schedules, and the groups' exact sums.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "register/asset_movement.h"
#include "register/cents_sum.h"
#include "register/fiscal_year.h"
#include "register/movement_groups.h"
#include "schedule/amount.h"
#include "schedule/calculate_schedule.h"
#include "schedule/calendar_date.h"
#include "schedule/errors.h"
#include "schedule/memory_list.h"

namespace {

using namespace depreciation;
using enum MovementColumn;
using std::chrono::December;
using std::chrono::March;

Amount A(const char* text) { return ReadAmount(text, "test"); }
// Dates are read day first: "01/04/2003" is the first of April.
Date D(const char* text) { return DateValue(text, "test"); }

// A schedule of `value` whose rows charge the amounts given, year by year: how a schedule ends
// early at a disposal, or stops at a residual, whatever rules drew it up.
MemoryList HandSchedule(const char* value, const std::vector<std::pair<int, const char*>>& rows) {
  // Each row brings forward the value less what earlier rows charged, so `accumulate` is raised
  // between the brought-forward and carried-forward figures. For 10000 with charges of 1600 and
  // 2000, the second row has B/F 8400, accumulated 3600 and C/F 6400.
  MemoryList list;
  Amount accumulate;
  for (const auto& [year, charge] : rows) {
    list.Add(static_cast<std::int16_t>(year));
    RowFigures figures;
    figures.year = static_cast<std::int16_t>(year);
    figures.broughtForward = A(value) - accumulate;
    figures.depreciation = A(charge);
    accumulate += figures.depreciation;
    figures.accumulate = accumulate;
    figures.carriedForward = A(value) - accumulate;
    // Add has just appended the year, so Count() is the position of this row, counted from 1; the
    // figures must therefore come after Add.
    list.RowCompleted(list.Count(), figures);
  }
  return list;
}

// Draws up a schedule with the real calculation from inputs given as text, where HandSchedule
// takes its charges from the test.
MemoryList Calculated(const char* date, const char* value, const char* life) {
  FixedInputs inputs(date, value, life);
  MemoryList list;
  CalculateSchedule(inputs, list);
  return list;
}

// 15/03/2003, 10,000.00 over 5 years: 1,600.00, four years of 2,000.00, then 400.00.
const MemoryList kCar = Calculated("15/03/2003", "10000", "5");
// The same, disposed of on 14/03/2008: the last row charges 73 days of 2008, 398.91.
const MemoryList kCarDisposed = HandSchedule("10000", {{2003, "1600"},
                                                       {2004, "2000"},
                                                       {2005, "2000"},
                                                       {2006, "2000"},
                                                       {2007, "2000"},
                                                       {2008, "398.91"}});
// Disposed of on 01/07/2003, its purchase year: 108 days charged.
const MemoryList kCarSoldAtOnce = HandSchedule("10000", {{2003, "591.78"}});
// Disposed of on 01/01/2008, the first day of a year: nothing charged in it.
const MemoryList kCarDisposedOnNewYear = HandSchedule(
    "10000",
    {{2003, "1600"}, {2004, "2000"}, {2005, "2000"}, {2006, "2000"}, {2007, "2000"}, {2008, "0"}});
// -400.00 over 2 years from 15/03/2003: -160.00, -200.00, -40.00.
const MemoryList kReturn = Calculated("15/03/2003", "-400", "2");
// 10,000.00 over 3 years down to a residual of 1,000.00.
const MemoryList kPress =
    HandSchedule("10000", {{2003, "2400"}, {2004, "3000"}, {2005, "3000"}, {2006, "600"}});
// Year end 31/03: bought 15/05/2004 in FY 2005 (321 of its 365 days), 12,000.00 over 3 years.
const MemoryList kLathe =
    HandSchedule("12000", {{2005, "3517.81"}, {2006, "4000"}, {2007, "4000"}, {2008, "482.19"}});

// One asset, one year and the ten figures expected of it. The schedule is held by reference, so it
// must outlive the case: the table refers to the constants above, not to temporaries. The figures
// are compared by index and must stay in the order of the movement's columns.
struct MovementCase {
  const char* what;
  const MemoryList& schedule;
  const char* purchase;
  const char* value;
  const char* disposal;  // nullptr: none
  // The label of the fiscal year, which is the calendar year it ends in: with a year end of 31/03,
  // 2005 runs from 01/04/2004 to 31/03/2005.
  int year;
  std::chrono::month_day yearEnd;
  // Cost B/F, Additions, Disposals, Cost C/F, Depreciation B/F, Charge, On Disposals,
  // Depreciation C/F, NBV B/F, NBV C/F
  std::array<const char*, kMovementColumnsWithoutProceeds> expected;
};

TEST(AssetMovement, HandWorkedCases) {
  const auto calendar = December / 31;
  // In the year of a disposal all that was accumulated leaves with the asset: 9600 brought forward
  // and 398.91 charged give 9998.91 On Disposals, and both C/F figures are zero although 1.09 of
  // book value was left. Before the purchase and after the year of disposal every figure is zero,
  // while an asset that is fully depreciated but still held keeps its cost and its accumulated
  // depreciation.
  const std::vector<MovementCase> cases = {
      {"bought in the year",
       kCar,
       "15/03/2003",
       "10000",
       nullptr,
       2003,
       calendar,
       {"0", "10000", "0", "10000", "0", "1600", "0", "1600", "0", "8400"}},
      {"held through the year",
       kCar,
       "15/03/2003",
       "10000",
       nullptr,
       2005,
       calendar,
       {"10000", "0", "0", "10000", "3600", "2000", "0", "5600", "6400", "4400"}},
      {"the last year of its life",
       kCar,
       "15/03/2003",
       "10000",
       nullptr,
       2008,
       calendar,
       {"10000", "0", "0", "10000", "9600", "400", "0", "10000", "400", "0"}},
      {"not yet bought",
       kCar,
       "15/03/2003",
       "10000",
       nullptr,
       2002,
       calendar,
       {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
      {"fully depreciated earlier and still held",
       kCar,
       "15/03/2003",
       "10000",
       nullptr,
       2010,
       calendar,
       {"10000", "0", "0", "10000", "10000", "0", "0", "10000", "0", "0"}},
      {"disposed of in the year",
       kCarDisposed,
       "15/03/2003",
       "10000",
       "14/03/2008",
       2008,
       calendar,
       {"10000", "0", "10000", "0", "9600", "398.91", "9998.91", "0", "400", "0"}},
      {"disposed of in an earlier year",
       kCarDisposed,
       "15/03/2003",
       "10000",
       "14/03/2008",
       2009,
       calendar,
       {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
      {"to be disposed of after the year",
       kCarDisposed,
       "15/03/2003",
       "10000",
       "14/03/2008",
       2007,
       calendar,
       {"10000", "0", "0", "10000", "7600", "2000", "0", "9600", "2400", "400"}},
      {"disposed of on the year's first day",
       kCarDisposedOnNewYear,
       "15/03/2003",
       "10000",
       "01/01/2008",
       2008,
       calendar,
       {"10000", "0", "10000", "0", "9600", "0", "9600", "0", "400", "0"}},
      {"disposed of after its life ended",
       kCar,
       "15/03/2003",
       "10000",
       "01/06/2009",
       2009,
       calendar,
       {"10000", "0", "10000", "0", "10000", "0", "10000", "0", "0", "0"}},
      {"bought and disposed of in one year",
       kCarSoldAtOnce,
       "15/03/2003",
       "10000",
       "01/07/2003",
       2003,
       calendar,
       {"0", "10000", "10000", "0", "0", "591.78", "591.78", "0", "0", "0"}},
      {"a negative value",
       kReturn,
       "15/03/2003",
       "-400",
       nullptr,
       2004,
       calendar,
       {"-400", "0", "0", "-400", "-160", "-200", "0", "-360", "-240", "-40"}},
      {"down to its residual and still held",
       kPress,
       "15/03/2003",
       "10000",
       nullptr,
       2007,
       calendar,
       {"10000", "0", "0", "10000", "9000", "0", "0", "9000", "1000", "1000"}},
      {"31/03: bought in the fiscal year",
       kLathe,
       "15/05/2004",
       "12000",
       nullptr,
       2005,
       March / 31,
       {"0", "12000", "0", "12000", "0", "3517.81", "0", "3517.81", "0", "8482.19"}},
      {"31/03: a calendar year of its purchase is a fiscal year before it",
       kLathe,
       "15/05/2004",
       "12000",
       nullptr,
       2004,
       March / 31,
       {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
      {"31/03: held through the fiscal year",
       kLathe,
       "15/05/2004",
       "12000",
       nullptr,
       2006,
       March / 31,
       {"12000", "0", "0", "12000", "3517.81", "4000", "0", "7517.81", "8482.19", "4482.19"}},
  };
  for (const MovementCase& c : cases) {
    // A missing disposal date becomes an empty optional, so that D is not called with a null
    // pointer.
    const std::optional<Date> disposal = c.disposal ? std::optional(D(c.disposal)) : std::nullopt;
    const Movement movement =
        AssetMovement(c.schedule, {D(c.purchase), A(c.value), disposal, {}, {}},
                      FiscalYearLabelled(c.year, c.yearEnd));
    // The table has no proceeds, so only the columns before them are compared. Formatted amounts
    // are compared so that a failure shows figures a person can read.
    for (std::size_t column = 0; column < kMovementColumnsWithoutProceeds; ++column) {
      EXPECT_EQ(FormatAmount(movement.Figures()[column]), FormatAmount(A(c.expected[column])))
          << c.what << ": " << kMovementHeadings[column];
    }
  }
}

TEST(FiscalYear, RunsFromTheDayAfterTheLastYearEnd) {
  // The label is the year of the last day, and the first day is the one after the year end before.
  // Year 2025 to 31/01 starts on 01/02/2024 and so takes in 29/02/2024, which makes it 366 days
  // long.
  const struct {
    const char* what;
    int label;
    std::chrono::month_day yearEnd;
    const char* first;
    const char* last;
  } cases[] = {
      {"calendar year", 2024, December / 31, "01/01/2024", "31/12/2024"},
      {"31/03", 2004, March / 31, "01/04/2003", "31/03/2004"},
      {"30/06", 2024, std::chrono::June / 30, "01/07/2023", "30/06/2024"},
      {"31/01 after a leap day", 2025, std::chrono::January / 31, "01/02/2024", "31/01/2025"},
      {"the first year", 100, December / 31, "01/01/0100", "31/12/0100"},
  };
  for (const auto& c : cases) {
    const FiscalYear year = FiscalYearLabelled(c.label, c.yearEnd);
    EXPECT_EQ(year.first, D(c.first)) << c.what;
    EXPECT_EQ(year.last, D(c.last)) << c.what;
    // Both ends belong to the year, so an asset bought or disposed of on either day falls in it.
    EXPECT_TRUE(year.Holds(year.first) && year.Holds(year.last)) << c.what;
  }
}

// On random schedules: the carried-forward figures follow from the others, the NBV C/F of an
// asset held at the year's end is the C/F of its last row up to the year, and the Charge is the
// Depreciation of the year's row.
TEST(AssetMovement, IdentitiesHoldOnRandomSchedules) {
  // A fixed seed, so a failure comes back on the next run with the same schedules.
  std::mt19937 random(18);
  // Days stop at 28 so that each one exists in any month.
  std::uniform_int_distribution<int> day(1, 28);
  std::uniform_int_distribution<int> month(1, 12);
  std::uniform_int_distribution<int> purchaseYear(1990, 2030);
  // From -1,000,000.00 to 10,000,000.00, so that negative values are drawn too.
  std::uniform_int_distribution<std::int64_t> cents(-100'000'000, 1'000'000'000);
  std::uniform_int_distribution<int> life(1, 40);
  for (int run = 0; run < 3000; ++run) {
    const std::string date = std::to_string(day(random)) + "/" + std::to_string(month(random)) +
                             "/" + std::to_string(purchaseYear(random));
    const Amount value = Amount::FromCents(cents(random));
    MemoryList list =
        Calculated(date.c_str(), FormatAmount(value).c_str(), std::to_string(life(random)).c_str());
    // From 1985 to 2074. Purchases lie between 1990 and 2030 and lives reach 40 years, so the
    // years drawn can fall before the purchase, within the life or after its end.
    const int year = 1985 + static_cast<int>(random() % 90);
    const FiscalYear fiscal = FiscalYearLabelled(year);
    const Movement m = AssetMovement(list, {D(date.c_str()), value, std::nullopt, {}, {}}, fiscal);
    const std::string what = date + " " + FormatAmount(value) + " in " + std::to_string(year);
    // The disposals stay in these identities although no asset here is disposed of, so they are
    // written in their general form.
    EXPECT_EQ(m[CostCarriedForward], m[CostBroughtForward] + m[Additions] - m[Disposals]) << what;
    EXPECT_EQ(m[DepreciationCarriedForward],
              m[DepreciationBroughtForward] + m[Charge] - m[OnDisposals])
        << what;
    EXPECT_EQ(m[BookValueBroughtForward], m[CostBroughtForward] - m[DepreciationBroughtForward])
        << what;
    EXPECT_EQ(m[BookValueCarriedForward], m[CostCarriedForward] - m[DepreciationCarriedForward])
        << what;
    // The two figures expected are worked out again from the rows themselves, apart from
    // AssetMovement. For 10,000.00 over 5 years from 15/03/2003 and the year 2005, the rows of
    // 2003 to 2005 count: the last carries 4400 forward and the charge is 2000.
    Amount lastCarriedForward;
    Amount charge;
    bool held = false;
    for (int position = 1; position <= list.CompletedCount(); ++position) {
      const RowFigures& row = list.Figures(position);
      // Rows after the year are passed over, so the last one kept is the latest up to the year. A
      // year past the schedule's end has no row of its own, and its charge stays zero.
      if (row.year > year) continue;
      held = true;
      lastCarriedForward = row.carriedForward;
      if (row.year == year) charge = row.depreciation;
    }
    // Without a row up to the year the asset is not yet bought, and its book value must be zero.
    EXPECT_EQ(m[BookValueCarriedForward], held ? lastCarriedForward : Amount()) << what;
    EXPECT_EQ(m[Charge], charge) << what;
  }
}

// Puts one amount in all the figures, so that comparing two movements checks the summing of each
// column at once.
Movement Filled(std::int64_t cents) {
  Movement movement;
  movement.Figures().fill(Amount::FromCents(cents));
  return movement;
}

// Merge adds to a group already there and appends a new one: Vehicles is 100 + 5 = 105 in its
// first place, and Furniture comes after the groups of `first`. A group known only through Include
// still has a row, of zeros, and the empty name is a group like the others. The Total is 105 + 0 +
// 1 + 20 = 126.
TEST(MovementGroups, GroupsInTheOrderTheyFirstAppearWithATotal) {
  MovementGroups first;
  first.Add("Vehicles", Filled(100));
  first.Include("Broken");
  first.Add("", Filled(1));
  MovementGroups second;
  second.Add("Furniture", Filled(20));
  second.Add("Vehicles", Filled(5));
  first.Merge(second);
  const std::vector<MovementRow> rows = first.Rows("Total");
  const std::vector<std::pair<std::string, std::int64_t>> expected = {
      {"Vehicles", 105}, {"Broken", 0}, {"", 1}, {"Furniture", 20}, {"Total", 126}};
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].group, expected[i].first);
    EXPECT_EQ(rows[i].movement, Filled(expected[i].second)) << rows[i].group;
  }
  EXPECT_EQ(MovementGroups().Rows("Total").size(), 1u) << "an empty register has its Total";
}

TEST(MovementGroups, OnlyASumBeyondTheRangeOfAmountsIsAnError) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  MovementGroups groups;
  // Terms past the range on the way that end within it sum exactly.
  groups.Add("Up and down", Filled(kMost));
  groups.Add("Up and down", Filled(kMost));
  groups.Add("Up and down", Filled(-kMost));
  // The sum passed through twice the largest amount and came back to it. Rows also works out the
  // Total, which is the same sum here and must fit too.
  EXPECT_EQ(groups.Rows("Total").front().movement, Filled(kMost));

  // This group fits by itself, but the Total is now one cent above the largest amount. All columns
  // hold the same sum, so the message names the first of them, Cost B/F.
  groups.Add("Beyond", Filled(1));
  try {
    groups.Rows("Total");
    ADD_FAILURE() << "no error for a Total beyond the range";
  } catch (const OverflowError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Total, Cost B/F: the sum 92,233,720,368,547,758.08 is beyond the largest amount "
              "that can be held");
  }
  // Now the group itself is one cent beyond the range, as is the Total. The message must name the
  // group, so the groups are summed up before the Total.
  groups.Add("Beyond", Filled(kMost));
  // The inner catch checks the message and throws again, so that EXPECT_THROW still sees the
  // exception; a different type would pass the catch and fail the outer check.
  EXPECT_THROW(
      {
        try {
          groups.Rows("Total");
        } catch (const OverflowError& error) {
          // 26 is the length of the expected start, up to the blank after the colon; the sum that
          // follows is not compared.
          EXPECT_EQ(std::string(error.what()).substr(0, 26), "group \"Beyond\", Cost B/F: ");
          throw;
        }
      },
      OverflowError);
}

// The smallest amount is itself within the range and one cent less is not. Add takes the cent
// without complaint, and the range is checked only when Total turns the sum into an amount.
TEST(CentsSum, BelowTheRangeToo) {
  CentsSum sum;
  sum.Add(Amount::FromCents(std::numeric_limits<std::int64_t>::min()));
  EXPECT_EQ(sum.Total("x").Cents(), std::numeric_limits<std::int64_t>::min());
  sum.Add(Amount::FromCents(-1));
  EXPECT_THROW(sum.Total("x"), OverflowError);
}

}  // namespace
