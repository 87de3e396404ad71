// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule list's store and model: every cell reads back exactly as written, the model holds
// what the in-memory list holds for the same runs, and a run is told to the view once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculate_schedule.h"
#include "compact_rows.h"
#include "memory_list.h"
#include "schedule_model.h"

namespace depreciation {
namespace {

TEST(CompactRows, CellsReadBackAsWrittenWhateverTheirLengthAndOrder) {
  const std::string longText(300, 'x');
  const std::string longDigits(200, '7');
  CompactRows rows;
  rows.Append("2003");
  rows.Append("2004");
  rows.SetCell(1, 3, "2,000.00");
  rows.SetCell(1, 5, longText);
  rows.SetCell(1, 1, "a-1");
  rows.SetCell(1, 2, longDigits);
  rows.Append("2005");
  // An earlier row grows and shrinks after a later one was written.
  rows.SetCell(0, 1, "10,000.00");
  rows.SetCell(0, 2, longText + "y");
  rows.SetCell(0, 2, "292");
  rows.SetCell(0, 0, "");
  rows.SetCell(1, 3, "1.00");

  const std::vector<std::vector<std::string>> expected{
      {"", "10,000.00", "292", "", "", ""},
      {"2004", "a-1", longDigits, "1.00", "", longText},
      {"2005", "", "", "", "", ""}};
  ASSERT_EQ(rows.Count(), 3);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < CompactRows::kColumns; ++column) {
      EXPECT_EQ(rows.Cell(row, column), expected[row][column]) << row << "," << column;
    }
  }
  rows.Clear();
  EXPECT_EQ(rows.Count(), 0);
  rows.Append("9999");
  EXPECT_EQ(rows.Cell(0, 0), "9999");
  EXPECT_EQ(rows.Cell(0, 5), "");
}

struct Inputs {
  const char* date;
  const char* value;
  const char* life;
};

class ModelHoldsWhatTheMemoryListHolds : public testing::TestWithParam<Inputs> {};

TEST_P(ModelHoldsWhatTheMemoryListHolds, CellForCell) {
  const Inputs inputs = GetParam();
  FixedInputs fields(inputs.date, inputs.value, inputs.life);
  MemoryList expected;
  ScheduleModel model;
  int resets = 0;
  int otherChanges = 0;
  QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
  for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
    QObject::connect(&model, signal, [&] { ++otherChanges; });
  }
  QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++otherChanges; });

  bool expectedFailed = false;
  bool modelFailed = false;
  try {
    CalculateSchedule(fields, expected);
  } catch (const ScheduleError&) {
    expectedFailed = true;
  }
  {
    const ScheduleModel::Run run(model);
    try {
      CalculateSchedule(fields, model);
    } catch (const ScheduleError&) {
      modelFailed = true;
    }
    EXPECT_EQ(resets, 0);
  }
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(otherChanges, 0);
  EXPECT_EQ(modelFailed, expectedFailed);
  ASSERT_EQ(model.rowCount(), expected.Count());
  for (int row = 0; row < expected.Count(); ++row) {
    for (int column = 0; column < kCellCount; ++column) {
      ASSERT_EQ(model.CellText(row, column).toStdString(),
                expected.Cells(row + 1)[static_cast<std::size_t>(column)]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, ModelHoldsWhatTheMemoryListHolds,
                         testing::Values(Inputs{"15/03/2003", "10000", "5"},
                                         Inputs{"01/01/0100", "1234567.89", "9899"},
                                         Inputs{"15/03/9998", "10000", "5"},
                                         Inputs{"15/03/2003", "", "5"}));

TEST(ScheduleModel, RowsAndSubItemsOutsideTheListAreControlErrors) {
  ScheduleModel model;
  model.Add(2003);
  for (const int position : {0, 2}) {
    EXPECT_THROW(model.Item(position), ControlError) << position;
  }
  for (const int index : {0, 6}) {
    EXPECT_THROW(model.Item(1).SubItems(index), ControlError) << index;
    EXPECT_THROW(model.Item(1).SetSubItems(index, "1"), ControlError) << index;
  }
  model.Item(1).SetSubItems(kDay, "292");
  EXPECT_EQ(model.Item(1).SubItems(kDay), "292");
  EXPECT_EQ(model.CellText(0, 0), QString("2003"));
}

}  // namespace
}  // namespace depreciation
