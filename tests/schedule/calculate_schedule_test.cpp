// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule calculation on an in-memory list: the rows it builds, the errors it raises and
// what it leaves in the list when it fails.
#include "calculate_schedule.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "errors.h"
#include "memory_list.h"

namespace depreciation {
namespace {

using Rows = std::vector<RowCells>;

Rows RowsOf(const MemoryList& list) {
  Rows rows;
  for (int position = 1; position <= list.Count(); ++position) rows.push_back(list.Cells(position));
  return rows;
}

Rows Calculate(const std::string& date, const std::string& value, const std::string& life) {
  FixedInputs inputs(date, value, life);
  MemoryList list;
  CalculateSchedule(inputs, list);
  return RowsOf(list);
}

TEST(CalculateSchedule, WorkedExample) {
  const Rows expected = {
      {"2003", "10,000.00", "292", "1,600.00", "1,600.00", "8,400.00"},
      {"2004", "8,400.00", "366", "2,000.00", "3,600.00", "6,400.00"},
      {"2005", "6,400.00", "365", "2,000.00", "5,600.00", "4,400.00"},
      {"2006", "4,400.00", "365", "2,000.00", "7,600.00", "2,400.00"},
      {"2007", "2,400.00", "365", "2,000.00", "9,600.00", "400.00"},
      {"2008", "400.00", "74", "400.00", "10,000.00", ".00"},
  };
  EXPECT_EQ(Calculate("15/03/2003", "10000", "5"), expected);
}

TEST(CalculateSchedule, FirstAndLastYearEdges) {
  // A leap purchase year divides by 366; life 1 gives a first and a last row only.
  EXPECT_EQ(Calculate("15/03/2004", "10000", "1"),
            (Rows{{"2004", "10,000.00", "292", "7,978.14", "7,978.14", "2,021.86"},
                  {"2005", "2,021.86", "73", "2,021.86", "10,000.00", ".00"}}));
  // Bought on 1 January: a full first year and a last year of 0 days writing off .00.
  const Rows january = Calculate("01/01/2003", "9000", "3");
  ASSERT_EQ(january.size(), 4u);
  EXPECT_EQ(january[0][2], "365");
  EXPECT_EQ(january[0][3], "3,000.00");
  EXPECT_EQ(january[3], (RowCells{"2006", ".00", "0", ".00", "9,000.00", ".00"}));
  // Bought on 31 December: one day in the first year.
  EXPECT_EQ(Calculate("31/12/2003", "3650", "2")[0],
            (RowCells{"2003", "3,650.00", "1", "5.00", "5.00", "3,645.00"}));
}

TEST(CalculateSchedule, AnniversaryComesFromTheDateNotItsText) {
  // One-digit day and month: the last year still counts to 5 March.
  EXPECT_EQ(Calculate("5/3/2003", "10000", "5").back()[2], "64");
  // 29 February in a common last year counts to 28 February.
  const Rows leapDay = Calculate("29/02/2004", "1000", "1");
  ASSERT_EQ(leapDay.size(), 2u);
  EXPECT_EQ(leapDay[1][0], "2005");
  EXPECT_EQ(leapDay[1][2], "58");
  EXPECT_EQ(Calculate("29/02/2004", "1000", "4").back()[2], "59");
}

TEST(CalculateSchedule, SmallAndZeroAmounts) {
  for (const auto& row : Calculate("15/03/2003", "0", "3")) {
    for (int cell : {1, 3, 4, 5}) EXPECT_EQ(row[cell], ".00");
  }
  // 1.14 over 365 days times 292 is 0.912: shown as .91, and the total goes on from .91.
  const Rows small = Calculate("15/03/2003", "1.14", "1");
  EXPECT_EQ(small[0][3], ".91");
  EXPECT_EQ(small[0][4], ".91");
  EXPECT_EQ(small[1], (RowCells{"2004", ".23", "74", ".23", "1.14", ".00"}));
}

TEST(CalculateSchedule, NegativeValueAndTextForms) {
  EXPECT_EQ(Calculate(" 15-03-2003 ", "-1,000", "5.")[0],
            (RowCells{"2003", "-1,000.00", "292", "-160.00", "-160.00", "-840.00"}));
}

TEST(CalculateSchedule, LargeValuesShowSinglePrecision) {
  // The single nearest 1234567.89 is 1234567.875, whose shortest decimal is 1234567.9; the
  // annual charge 411522.63 is held as the single 411522.625, shown as 411,522.62.
  EXPECT_EQ(Calculate("01/01/2003", "1234567.89", "3"),
            (Rows{{"2003", "1,234,567.90", "365", "411,522.62", "411,522.62", "823,045.25"},
                  {"2004", "823,045.25", "366", "411,522.62", "823,045.25", "411,522.62"},
                  {"2005", "411,522.62", "365", "411,522.62", "1,234,567.90", ".00"},
                  {"2006", ".00", "0", ".00", "1,234,567.90", ".00"}}));
}

TEST(CalculateSchedule, EveryRowFollowsFromThePrevious) {
  const Rows rows = Calculate("17/08/1999", "98765.43", "20");
  ASSERT_EQ(rows.size(), 21u);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_EQ(std::stoi(rows[i][0]), std::stoi(rows[i - 1][0]) + 1);
    EXPECT_EQ(rows[i][1], rows[i - 1][5]);  // B/F is the previous C/F
  }
  EXPECT_EQ(rows.back()[3], rows.back()[1]);
}

// A run that fails leaves the list as it was at the failing step; the inputs fail before any row.
struct FailingCase {
  std::string name;
  std::string date;
  std::string value;
  std::string life;
  ErrorKind kind;
  std::string message;
  std::size_t rowsLeft;
};

class FailingRun : public testing::TestWithParam<FailingCase> {};

TEST_P(FailingRun, RaisesItsKindAndKeepsEarlierRows) {
  const auto& c = GetParam();
  FixedInputs inputs(c.date, c.value, c.life);
  MemoryList list;
  list.Add(1999);  // a previous schedule, which every run removes first
  try {
    CalculateSchedule(inputs, list);
    FAIL() << "the run ended without error";
  } catch (const ScheduleError& error) {
    EXPECT_EQ(KindName(error.Kind()), KindName(c.kind));
    EXPECT_EQ(std::string(error.what()), c.message);
  }
  EXPECT_EQ(static_cast<std::size_t>(list.Count()), c.rowsLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, FailingRun,
    testing::Values(
        FailingCase{"EmptyValue", "15/03/2003", "", "5", ErrorKind::Conversion,
                    "Value: \"\" is not a number", 0},
        FailingCase{"ValueNotANumber", "15/03/2003", "12a", "5", ErrorKind::Conversion,
                    "Value: \"12a\" is not a number", 0},
        FailingCase{"NoSuchDay", "31/02/2003", "10000", "5", ErrorKind::Conversion,
                    "Purchase Date: \"31/02/2003\" is not a date (dd/mm/yyyy)", 0},
        FailingCase{"TwoDigitYear", "15/03/03", "10000", "5", ErrorKind::Conversion,
                    "Purchase Date: \"15/03/03\" has a short year; type the year in full "
                    "(dd/mm/yyyy)",
                    0},
        FailingCase{"LifeNotANumber", "15/03/2003", "10000", "five", ErrorKind::Conversion,
                    "LifeTime(Year): \"five\" is not a number", 0},
        FailingCase{"NegativeLife", "15/03/2003", "10000", "-1", ErrorKind::Conversion,
                    "LifeTime(Year): \"-1\" is not a life time; it is a whole number of years", 0},
        FailingCase{"FractionalLife", "15/03/2003", "10000", "2.5", ErrorKind::Conversion,
                    "LifeTime(Year): \"2.5\" is not a life time; it is a whole number of years", 0},
        FailingCase{"ZeroLife", "15/03/2003", "10000", "0", ErrorKind::FloatingPoint,
                    "Value \"10000\" divided by LifeTime(Year) \"0\": division by zero", 0},
        FailingCase{"ZeroValueAndLife", "15/03/2003", "0", "0", ErrorKind::FloatingPoint,
                    "Value \"0\" divided by LifeTime(Year) \"0\": invalid operation", 0},
        FailingCase{
            "ValueTooLarge", "15/03/2003", "1" + std::string(39, '0'), "5", ErrorKind::Overflow,
            "Value: \"1" + std::string(39, '0') + "\" is too large for single precision", 0},
        FailingCase{"LifeBeyond16Bits", "15/03/2003", "10000", "32767", ErrorKind::Overflow,
                    "LifeTime(Year) \"32767\" plus 1 is outside the range -32768 to 32767", 0},
        FailingCase{"PastYear9999", "15/03/9998", "10000", "5", ErrorKind::Conversion,
                    "Year 10000: \"01/01/10000\" is not a date (years run from 100 to 9999)", 2},
        FailingCase{"ExponentIsNoNumber", "15/03/2003", "1e3", "5", ErrorKind::Conversion,
                    "Value: \"1e3\" is not a number", 0}),
    [](const testing::TestParamInfo<FailingCase>& info) { return info.param.name; });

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
  explicit RecordingList(int failAt = 0) : failAt_(failAt) {}

  void Clear() override {
    Record("Clear");
    list_.Clear();
  }
  void Add(std::int16_t year) override {
    Record("Add " + std::to_string(year));
    list_.Add(year);
  }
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

  void Record(const std::string& operation) {
    log_.push_back(operation);
    if (static_cast<int>(log_.size()) == failAt_) throw std::runtime_error("device lost");
  }

  int failAt_;
  MemoryList list_;
  Row row_{this};
  std::vector<std::string> log_;
};

// Input fields that record which of them is read, in order.
class RecordingFields final : public InputFields {
 public:
  std::string PurchaseDateText() override { return Read("date", "15/03/2003"); }
  std::string ValueText() override { return Read("value", "10000"); }
  std::string LifeTimeText() override { return Read("life", "1"); }
  std::vector<std::string> reads;

 private:
  std::string Read(const char* field, const char* text) {
    reads.emplace_back(field);
    return text;
  }
};

TEST(CalculateSchedule, ReadsAndWritesInOrderWithReadBacks) {
  RecordingFields inputs;
  RecordingList list;
  CalculateSchedule(inputs, list);
  // Preparation; the first row; the last row's kind test and its anniversary.
  EXPECT_EQ(inputs.reads, (std::vector<std::string>{"value", "date", "value", "life", "life",
                                                    "date", "life", "date"}));
  std::vector<std::string> cellOperations;
  for (const auto& operation : list.Log()) {
    if (operation.rfind("Item", 0) != 0) cellOperations.push_back(operation);
  }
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
  const int operations = static_cast<int>(counting.Log().size());

  for (int failAt = 1; failAt <= operations; ++failAt) {
    RecordingList list(failAt);
    try {
      CalculateSchedule(inputs, list);
      ADD_FAILURE() << "no error at operation " << failAt;
    } catch (const ControlError& error) {
      EXPECT_NE(std::string(error.what()).find("Schedule list"), std::string::npos);
      EXPECT_NE(std::string(error.what()).find("device lost"), std::string::npos);
    }
    // What was written matches the complete schedule, cell for cell.
    for (int position = 1; position <= list.Inner().Count(); ++position) {
      for (int cell = 0; cell < kCellCount; ++cell) {
        const std::string& written = list.Inner().Cells(position)[static_cast<std::size_t>(cell)];
        if (!written.empty()) {
          EXPECT_EQ(written, complete.Cells(position)[static_cast<std::size_t>(cell)]);
        }
      }
    }
    EXPECT_EQ(list.Log().size(), static_cast<std::size_t>(failAt));
  }
}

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
  try {
    CalculateSchedule(fields, list);
    FAIL();
  } catch (const ControlError& error) {
    EXPECT_STREQ(error.what(), "Value field: field gone");
  }
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace depreciation
