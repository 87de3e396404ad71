// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule calculation on an in-memory list: the rows it builds, the errors it raises and
// what it leaves in the list when it fails.
#include "schedule/calculate_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "expect_error.h"
#include "recording_fields.h"
#include "schedule/amount.h"
#include "schedule/errors.h"
#include "schedule/memory_list.h"
#include "schedule_rules.h"

namespace depreciation {
namespace {

using Rows = std::vector<RowCells>;

// Positions in the list count from 1, so the loop runs up to and including Count(). An empty list
// gives no rows.
Rows RowsOf(const MemoryList& list) {
  Rows rows;
  for (int position = 1; position <= list.Count(); ++position) rows.push_back(list.Cells(position));
  return rows;
}

// For inputs that are expected to succeed: an error from the calculation passes straight through
// and fails the calling test. The rows are copied out, so they outlive the local list.
Rows Calculate(const std::string& date, const std::string& value, const std::string& life) {
  FixedInputs inputs(date, value, life);
  MemoryList list;
  CalculateSchedule(inputs, list);
  return RowsOf(list);
}

// Whole schedules worked by hand.
struct HandWorkedCase {
  std::string name;
  std::string date;
  std::string value;
  std::string life;
  // The six cells of a row are the year, the opening balance, the days, the charge, the total
  // charged so far and the closing balance. The closing balance of one row is the opening balance
  // of the next.
  Rows rows;
};

class HandWorked : public testing::TestWithParam<HandWorkedCase> {};

TEST_P(HandWorked, EveryCell) {
  const auto& c = GetParam();
  FixedInputs inputs(c.date, c.value, c.life);
  MemoryList list;
  CalculateSchedule(inputs, list);
  EXPECT_EQ(RowsOf(list), c.rows);
  // A second check beside the hand-worked cells: BrokenRule looks at the finished list against the
  // value in cents, and an empty text means that it found nothing wrong.
  EXPECT_EQ(BrokenRule(list, ReadAmount(c.value, "Value")), "");
}

// In WorkedExample a full year is charged 10,000 / 5 = 2,000. The purchase day counts, so 15 March
// to 31 December is 292 days and the first charge is 2,000 x 292 / 365 = 1,600. The anniversary
// does not count, so 2008 has 31 + 29 + 14 = 74 days. Full years take 2,000 whether they have 365
// or 366 days. The last row takes the 400.00 that is left and is not worked out from its 74 days,
// which is what makes the total meet the value to the cent.
INSTANTIATE_TEST_SUITE_P(
    Schedules, HandWorked,
    testing::Values(
        HandWorkedCase{"WorkedExample",
                       "15/03/2003",
                       "10000",
                       "5",
                       {{"2003", "10,000.00", "292", "1,600.00", "1,600.00", "8,400.00"},
                        {"2004", "8,400.00", "366", "2,000.00", "3,600.00", "6,400.00"},
                        {"2005", "6,400.00", "365", "2,000.00", "5,600.00", "4,400.00"},
                        {"2006", "4,400.00", "365", "2,000.00", "7,600.00", "2,400.00"},
                        {"2007", "2,400.00", "365", "2,000.00", "9,600.00", "400.00"},
                        {"2008", "400.00", "74", "400.00", "10,000.00", ".00"}}},
        // 100,000 / 7 is 14,285.71; 292 / 365 of it is 11,428.568.
        HandWorkedCase{"SevenYearsAddUpToTheCent",
                       "15/03/2003",
                       "100,000",
                       "7",
                       {{"2003", "100,000.00", "292", "11,428.57", "11,428.57", "88,571.43"},
                        {"2004", "88,571.43", "366", "14,285.71", "25,714.28", "74,285.72"},
                        {"2005", "74,285.72", "365", "14,285.71", "39,999.99", "60,000.01"},
                        {"2006", "60,000.01", "365", "14,285.71", "54,285.70", "45,714.30"},
                        {"2007", "45,714.30", "365", "14,285.71", "68,571.41", "31,428.59"},
                        {"2008", "31,428.59", "366", "14,285.71", "82,857.12", "17,142.88"},
                        {"2009", "17,142.88", "365", "14,285.71", "97,142.83", "2,857.17"},
                        {"2010", "2,857.17", "73", "2,857.17", "100,000.00", ".00"}}},
        // 2621.91 / 6 is exactly 436.985, a half: 436.99. The sixth charge would pass zero.
        HandWorkedCase{"HalfCentAnnualChargeAndLastFullYearCapped",
                       "01/01/2003",
                       "2621.91",
                       "6",
                       {{"2003", "2,621.91", "365", "436.99", "436.99", "2,184.92"},
                        {"2004", "2,184.92", "366", "436.99", "873.98", "1,747.93"},
                        {"2005", "1,747.93", "365", "436.99", "1,310.97", "1,310.94"},
                        {"2006", "1,310.94", "365", "436.99", "1,747.96", "873.95"},
                        {"2007", "873.95", "365", "436.99", "2,184.95", "436.96"},
                        {"2008", "436.96", "366", "436.96", "2,621.91", ".00"},
                        {"2009", ".00", "0", ".00", "2,621.91", ".00"}}},
        // One day of a leap year: 5.49 / 366 is exactly .015, a half: .02.
        HandWorkedCase{"HalfCentFirstYear",
                       "31/12/2004",
                       "5.49",
                       "1",
                       {{"2004", "5.49", "1", ".02", ".02", "5.47"},
                        {"2005", "5.47", "364", "5.47", "5.49", ".00"}}},
        // The value itself is rounded to cents first: 2.675 is 2.68 throughout.
        HandWorkedCase{"ValueRoundedToCents",
                       "01/01/2003",
                       "2.675",
                       "1",
                       {{"2003", "2.68", "365", "2.68", "2.68", ".00"},
                        {"2004", ".00", "0", ".00", "2.68", ".00"}}},
        // .45 / 2 is .225, a half: .23; the second charge stops at the balance of .22.
        HandWorkedCase{"ChargeNeverPassesZero",
                       "01/01/2003",
                       "0.45",
                       "2",
                       {{"2003", ".45", "365", ".23", ".23", ".22"},
                        {"2004", ".22", "366", ".22", ".45", ".00"},
                        {"2005", ".00", "0", ".00", ".45", ".00"}}},
        HandWorkedCase{"NegativeValueCappedToo",
                       "01/01/2003",
                       "-0.45",
                       "2",
                       {{"2003", "-.45", "365", "-.23", "-.23", "-.22"},
                        {"2004", "-.22", "366", "-.22", "-.45", ".00"},
                        {"2005", ".00", "0", ".00", "-.45", ".00"}}},
        HandWorkedCase{"LargeValueKeepsEveryCent",
                       "01/01/2003",
                       "1234567.89",
                       "3",
                       {{"2003", "1,234,567.89", "365", "411,522.63", "411,522.63", "823,045.26"},
                        {"2004", "823,045.26", "366", "411,522.63", "823,045.26", "411,522.63"},
                        {"2005", "411,522.63", "365", "411,522.63", "1,234,567.89", ".00"},
                        {"2006", ".00", "0", ".00", "1,234,567.89", ".00"}}},
        // A leap purchase year divides by 366: 10,000 x 292 / 366 is 7,978.142.
        HandWorkedCase{"LeapPurchaseYear",
                       "15/03/2004",
                       "10000",
                       "1",
                       {{"2004", "10,000.00", "292", "7,978.14", "7,978.14", "2,021.86"},
                        {"2005", "2,021.86", "73", "2,021.86", "10,000.00", ".00"}}},
        HandWorkedCase{"BoughtOnFirstOfJanuary",
                       "01/01/2003",
                       "9000",
                       "3",
                       {{"2003", "9,000.00", "365", "3,000.00", "3,000.00", "6,000.00"},
                        {"2004", "6,000.00", "366", "3,000.00", "6,000.00", "3,000.00"},
                        {"2005", "3,000.00", "365", "3,000.00", "9,000.00", ".00"},
                        {"2006", ".00", "0", ".00", "9,000.00", ".00"}}},
        // 1.14 x 292 / 365 is .912: shown as .91, and the total goes on from .91.
        HandWorkedCase{"AmountsBelowOne",
                       "15/03/2003",
                       "1.14",
                       "1",
                       {{"2003", "1.14", "292", ".91", ".91", ".23"},
                        {"2004", ".23", "74", ".23", "1.14", ".00"}}},
        HandWorkedCase{"ZeroValue",
                       "15/03/2003",
                       "0",
                       "1",
                       {{"2003", ".00", "292", ".00", ".00", ".00"},
                        {"2004", ".00", "74", ".00", ".00", ".00"}}},
        // Blanks, another separator, a sign, grouping and a whole life with a point.
        HandWorkedCase{"TextForms",
                       " 15-03-2003 ",
                       "-1,000",
                       "1.000",
                       {{"2003", "-1,000.00", "292", "-800.00", "-800.00", "-200.00"},
                        {"2004", "-200.00", "74", "-200.00", "-1,000.00", ".00"}}}),
    [](const testing::TestParamInfo<HandWorkedCase>& info) { return info.param.name; });

// With 3,650 over two years the annual charge is 1,825, and one day of 365 is exactly 5.00. For
// 5/3/2003 the last year is 2008, a leap year: 31 + 29 + 4 = 64 days.
TEST(CalculateSchedule, FirstAndLastDays) {
  // Bought on 31 December: one day in the first year.
  EXPECT_EQ(Calculate("31/12/2003", "3650", "2")[0],
            (RowCells{"2003", "3,650.00", "1", "5.00", "5.00", "3,645.00"}));
  // One-digit day and month: the last year still counts to 5 March.
  EXPECT_EQ(Calculate("5/3/2003", "10000", "5").back()[2], "64");
  // 29 February in a common last year counts to 28 February.
  const Rows leapDay = Calculate("29/02/2004", "1000", "1");
  // An assertion, not an expectation, because the lines below index the second row and would read
  // past the end of a shorter schedule.
  ASSERT_EQ(leapDay.size(), 2u);
  EXPECT_EQ(leapDay[1][0], "2005");
  EXPECT_EQ(leapDay[1][2], "58");
  // After four years the anniversary is in 2008, which has a 29 February, so the count runs
  // through 28 February: 31 + 28 = 59 days, one more than in the common year above.
  EXPECT_EQ(Calculate("29/02/2004", "1000", "4").back()[2], "59");
}

TEST(CalculateSchedule, RandomSchedulesAddUp) {
  // The fixed seed repeats the same schedules on every run with one standard library. The standard
  // does not lay down how uniform_int_distribution maps its draws, so another library may produce
  // different ones; the checks below must hold for whatever is drawn.
  std::mt19937_64 random(20031215);
  const auto between = [&](std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random);
  };
  int complete = 0;
  for (int run = 0; run < 3000; ++run) {
    const int year = static_cast<int>(between(1900, 2100));
    const int month = static_cast<int>(between(1, 12));
    // Stopping at 28 or 30 gives a day that exists in whatever month and year are drawn, so a date
    // error here is a real failure. The 29th of February and the 31st are covered by the fixed
    // cases.
    const int day = static_cast<int>(between(1, month == 2 ? 28 : 30));
    const std::string date = std::to_string(day) + "/" + std::to_string(month) + "/" +
                             std::to_string(run % 100 == 0 ? between(100, 200) : year);
    // Values from a sub-cent fraction to the largest allowed, of both signs.
    const auto randomDigits = [&](std::int64_t count) {
      std::string digits;
      for (std::int64_t i = 0; i < count; ++i) digits += static_cast<char>('0' + between(0, 9));
      return digits;
    };
    const std::string fraction = randomDigits(between(0, 3));
    // Without a fraction at least one digit is needed, since an empty text is not a number. With a
    // fraction the whole part may be empty, which gives forms such as ".5". Leading zeros can
    // occur and are accepted. Fourteen digits is the length of the whole part of the largest
    // amount.
    std::string value = randomDigits(between(fraction.empty() ? 1 : 0, 14));
    if (!fraction.empty()) value += "." + fraction;
    if (between(0, 4) == 0) value.insert(0, "-");
    // Every fiftieth run has a long life, and these are the runs that can pass the year 9999: the
    // others end by 2100 + 40 = 2140 at the latest.
    const std::int64_t life = run % 50 == 0 ? between(100, 9899) : between(1, 40);

    FixedInputs inputs(date, value, std::to_string(life));
    MemoryList list;
    try {
      CalculateSchedule(inputs, list);
    } catch (const ScheduleError& error) {
      // Only a schedule running past the year 9999 may stop.
      EXPECT_NE(std::string(error.what()).find("runs past the year 9999"), std::string::npos)
          << error.what();
      continue;
    }
    const std::string inputsText = date + " " + value + " " + std::to_string(life);
    // A life of n years gives n + 1 rows, because the first and last calendar years share the
    // remaining year between them. A purchase on 1 January keeps the extra row, with 0 days.
    EXPECT_EQ(list.Count(), life + 1) << inputsText;
    EXPECT_EQ(BrokenRule(list, ReadAmount(value, "Value")), "") << inputsText;
    ++complete;
  }
  // Guards against a test that passes because nearly every run was skipped. Of the 3000 runs, 60
  // have a long life and may stop early, so at least 2940 should complete whatever the draws are.
  EXPECT_GT(complete, 2800);
}

// A run that fails leaves the list as it was at the failing step; the inputs fail before any row.
struct FailingCase {
  std::string name;
  std::string date;
  std::string value;
  std::string life;
  ErrorKind kind;
  std::string message;
  // Rows expected in the list after the error. It is 0 for inputs that are refused outright, and
  // 9900 for the schedule that starts in the year 100 and is stopped only when its next row would
  // be the year 10000.
  std::size_t rowsLeft;
};

class FailingRun : public testing::TestWithParam<FailingCase> {};

TEST_P(FailingRun, RaisesItsKindAndKeepsEarlierRows) {
  const auto& c = GetParam();
  FixedInputs inputs(c.date, c.value, c.life);
  MemoryList list;
  list.Add(1999);  // a previous schedule, which every run removes first
  ExpectError([&] { CalculateSchedule(inputs, list); }, c.kind, c.message);
  // The row added for 1999 must be gone even when an input is refused, so a count of 0 also shows
  // that the list is cleared before the inputs can fail.
  EXPECT_EQ(static_cast<std::size_t>(list.Count()), c.rowsLeft);
}

// Begins with the closing quotation mark of the life text, so each case below adds it directly
// after the typed digits.
const std::string kNotALifeTime = "\" is not a life time; it is a whole number of years";

// Lives are compared exactly: 4.99999999999999999999 and 1.000000000000000000001 would become 5
// and 1 as doubles, yet both are refused. Messages repeat the text as typed, "0.00" included, with
// control characters escaped. A life of 32767 is a valid number, but one more than it leaves the
// 16-bit range, and 23 digits must give that same error. A year of five digits is refused even
// where its value, as in 02003, would be in range.
INSTANTIATE_TEST_SUITE_P(
    Errors, FailingRun,
    testing::Values(
        FailingCase{"EmptyValue", "15/03/2003", "", "5", ErrorKind::Conversion,
                    "Value: \"\" is not a number", 0},
        FailingCase{"ValueNotANumber", "15/03/2003", "12a", "5", ErrorKind::Conversion,
                    "Value: \"12a\" is not a number", 0},
        FailingCase{"ControlCharactersShownEscaped", "15/03/2003", "12\x1b[2J\r", "5",
                    ErrorKind::Conversion, "Value: \"12\\x1b[2J\\r\" is not a number", 0},
        FailingCase{"NoSuchDay", "31/02/2003", "10000", "5", ErrorKind::Conversion,
                    "Purchase Date: \"31/02/2003\" is not a date (dd/mm/yyyy)", 0},
        FailingCase{"TwoDigitYear", "15/03/03", "10000", "5", ErrorKind::Conversion,
                    "Purchase Date: \"15/03/03\" has a short year; type the year in full "
                    "(dd/mm/yyyy)",
                    0},
        FailingCase{"FiveDigitYear", "15/03/02003", "10000", "5", ErrorKind::Conversion,
                    "Purchase Date: \"15/03/02003\" is not a date (years run from 100 to 9999)", 0},
        FailingCase{"LifeNotANumber", "15/03/2003", "10000", "five", ErrorKind::Conversion,
                    "LifeTime(Year): \"five\" is not a number", 0},
        FailingCase{"NegativeLife", "15/03/2003", "10000", "-1", ErrorKind::Conversion,
                    "LifeTime(Year): \"-1" + kNotALifeTime, 0},
        FailingCase{"FractionalLife", "15/03/2003", "10000", "2.5", ErrorKind::Conversion,
                    "LifeTime(Year): \"2.5" + kNotALifeTime, 0},
        FailingCase{"LifeJustBelowWhole", "15/03/2003", "10000", "4.99999999999999999999",
                    ErrorKind::Conversion,
                    "LifeTime(Year): \"4.99999999999999999999" + kNotALifeTime, 0},
        FailingCase{"LifeJustAboveWhole", "15/03/2003", "10000", "1.000000000000000000001",
                    ErrorKind::Conversion,
                    "LifeTime(Year): \"1.000000000000000000001" + kNotALifeTime, 0},
        FailingCase{"ZeroLife", "15/03/2003", "10000", "0", ErrorKind::FloatingPoint,
                    "Value \"10000\" divided by LifeTime(Year) \"0\": division by zero", 0},
        FailingCase{"ZeroValueAndLife", "15/03/2003", "0", "0.00", ErrorKind::FloatingPoint,
                    "Value \"0\" divided by LifeTime(Year) \"0.00\": division by zero", 0},
        FailingCase{"ValueTooLarge", "15/03/2003", "100,000,000,000,000", "5", ErrorKind::Overflow,
                    "Value: \"100,000,000,000,000\" is too large; the largest amount is "
                    "99,999,999,999,999.99",
                    0},
        FailingCase{"LifeBeyond16Bits", "15/03/2003", "10000", "32767", ErrorKind::Overflow,
                    "LifeTime(Year) \"32767\" plus 1 is outside the range -32768 to 32767", 0},
        FailingCase{"LifeOfManyDigits", "15/03/2003", "10000", "99999999999999999999999",
                    ErrorKind::Overflow,
                    "LifeTime(Year) \"99999999999999999999999\" plus 1 is outside the range "
                    "-32768 to 32767",
                    0},
        FailingCase{"PastYear9999", "01/01/0100", "1234567.89", "9900", ErrorKind::Conversion,
                    "LifeTime(Year): \"9900\" from Purchase Date \"01/01/0100\" runs past the "
                    "year 9999",
                    9900},
        FailingCase{"ExponentIsNoNumber", "15/03/2003", "1e3", "5", ErrorKind::Conversion,
                    "Value: \"1e3\" is not a number", 0}),
    [](const testing::TestParamInfo<FailingCase>& info) { return info.param.name; });

// The limit is met row by row, not checked in advance: 9998 and 9999 are written in full, and the
// error comes when the third row would need the year 10000. The second row has all six cells, so
// no half-written row is left behind.
TEST(CalculateSchedule, RunPastYear9999KeepsItsCompleteRows) {
  FixedInputs inputs("15/03/9998", "10000", "5");
  MemoryList list;
  EXPECT_THROW(CalculateSchedule(inputs, list), ConversionError);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Cells(2),
            (RowCells{"9999", "8,400.00", "365", "2,000.00", "3,600.00", "6,400.00"}));
}

// A list that records its operations and fails on its k-th one.
class RecordingList final : public ListItems {
 public:
  // Operations are counted from 1, so the default of 0 is never reached and the list then just
  // records.
  explicit RecordingList(int failAt = 0) : failAt_(failAt) {}

  // Here and in the other operations the record comes first. When Record throws, the call is in
  // the log but the inner list has not been touched.
  void Clear() override {
    Record("Clear");
    list_.Clear();
  }
  void Add(std::int16_t year) override {
    Record("Add " + std::to_string(year));
    list_.Add(year);
  }
  // The same Row object is handed out for every position and only pointed at another inner item. A
  // reference kept from an earlier call would therefore follow the latest position.
  ListItem& Item(int position) override {
    Record("Item " + std::to_string(position));
    row_.inner = &list_.Item(position);
    return row_;
  }

  const MemoryList& Inner() const { return list_; }
  const std::vector<std::string>& Log() const { return log_; }

 private:
  struct Row final : ListItem {
    explicit Row(RecordingList* list) : owner(list) {}
    RecordingList* owner;
    // Null until Item sets it; a Row is reached from outside only through Item, so it is set
    // before a cell is read or written.
    ListItem* inner = nullptr;
    std::string SubItems(int index) override {
      owner->Record("get " + std::to_string(index));
      return inner->SubItems(index);
    }
    void SetSubItems(int index, const std::string& text) override {
      owner->Record("set " + std::to_string(index));
      inner->SetSubItems(index, text);
    }
  };

  // The operation is logged before the test, so the size of the log is the number of this
  // operation. The plain runtime_error stands for a fault from outside the program, which the
  // calculation has to turn into a ControlError.
  void Record(const std::string& operation) {
    log_.push_back(operation);
    if (static_cast<int>(log_.size()) == failAt_) throw std::runtime_error("device lost");
  }

  int failAt_;
  MemoryList list_;
  // The row keeps a pointer to the list that holds it, so a copied RecordingList would go on
  // recording into the one it was copied from. The tests build each list in place.
  Row row_{this};
  std::vector<std::string> log_;
};

TEST(CalculateSchedule, ReadsAndWritesInOrderWithReadBacks) {
  RecordingFields inputs("1");
  RecordingList list;
  // With a life of 1 the schedule has just a first and a last row, the shortest run that passes
  // through both kinds. The exact sequence of reads is compared, so keeping a field's text for
  // later or reading it once more would fail here.
  CalculateSchedule(inputs, list);
  // Preparation; the first row; the last row's kind test and its anniversary.
  EXPECT_EQ(inputs.reads, (std::vector<std::string>{"value", "date", "value", "life", "life",
                                                    "date", "life", "date"}));
  std::vector<std::string> cellOperations;
  for (const auto& operation : list.Log()) {
    // Calls to Item are left out so that the expected sequence shows the work on the cells alone;
    // they are counted at the end. Searching backwards from position 0 makes rfind a test for the
    // prefix.
    if (operation.rfind("Item", 0) != 0) cellOperations.push_back(operation);
  }
  // Each "get" reads back a cell already written to the list: the charge in both rows, the days in
  // the first and the opening balance in the second. Working from variables instead would give the
  // same cells but not this sequence.
  const std::vector<std::string> expected = {
      "Clear",    "Add 2003", "set 1", "set 2", "get 2", "set 3", "get 3", "set 4", "set 5",
      "Add 2004", "set 1",    "set 2", "get 1", "set 3", "get 3", "set 4", "set 5"};
  EXPECT_EQ(cellOperations, expected);
  // The row is asked for anew for every cell.
  EXPECT_EQ(list.Log().size(), expected.size() * 2 - 3);
}

TEST(CalculateSchedule, ListFailingAtAnyOperationIsAControlErrorAndKeepsWhatWasWritten) {
  FixedInputs inputs("15/03/2003", "10000", "5");
  MemoryList complete;
  CalculateSchedule(inputs, complete);
  RecordingList counting;
  CalculateSchedule(inputs, counting);
  // A run without a failure measures how many operations this schedule takes, so the loop can fail
  // each one in turn without a number that would need upkeep.
  const int operations = static_cast<int>(counting.Log().size());

  for (int failAt = 1; failAt <= operations; ++failAt) {
    RecordingList list(failAt);
    try {
      CalculateSchedule(inputs, list);
      // Reached when the failure was swallowed. An exception of another type is not caught below
      // and fails the test as well.
      ADD_FAILURE() << "no error at operation " << failAt;
    } catch (const ControlError& error) {
      EXPECT_NE(std::string(error.what()).find("Schedule list"), std::string::npos);
      EXPECT_NE(std::string(error.what()).find("device lost"), std::string::npos);
    }
    // What was written matches the complete schedule, cell for cell.
    for (int position = 1; position <= list.Inner().Count(); ++position) {
      for (int cell = 0; cell < kCellCount; ++cell) {
        const std::string& written = list.Inner().Cells(position)[static_cast<std::size_t>(cell)];
        // A cell not reached before the failure is still empty and has nothing to compare.
        // Whatever was written must already have its final text, so a failure never leaves a
        // provisional figure in the list.
        if (!written.empty()) {
          EXPECT_EQ(written, complete.Cells(position)[static_cast<std::size_t>(cell)]);
        }
      }
    }
    // The failing operation is the last in the log: after an error nothing is retried, cleared or
    // tidied away in the list.
    EXPECT_EQ(list.Log().size(), static_cast<std::size_t>(failAt));
  }
}

// Only the value field fails, and the other two hold valid texts, so the error can come from
// nowhere else.
class FailingField final : public InputFields {
 public:
  std::string PurchaseDateText() override { return "15/03/2003"; }
  std::string ValueText() override { throw std::runtime_error("field gone"); }
  std::string LifeTimeText() override { return "5"; }
};

TEST(CalculateSchedule, FailingFieldReadIsAControlError) {
  FailingField fields;
  MemoryList list;
  list.Add(1999);
  ExpectError([&] { CalculateSchedule(fields, list); }, ErrorKind::Control,
              "Value field: field gone");
  // The row for 1999 is gone although the first field read failed: clearing the list comes before
  // reading the inputs.
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace depreciation
