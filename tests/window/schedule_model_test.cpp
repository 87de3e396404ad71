// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule list's store and model: every cell reads back exactly as written, the model holds
// what the in-memory list holds for the same runs, and a run is told to the view once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schedule/calculate_schedule.h"
#include "schedule/memory_list.h"
#include "schedule/row_working.h"
#include "window/compact_rows.h"
#include "window/schedule_model.h"

namespace depreciation {
namespace {

// Checks the row store, then the model, largely by running one calculation into two lists and
// comparing them. CompactRows is driven directly, with cells written out of order and resized. For
// ScheduleModel, CalculateSchedule fills a MemoryList and a model from the same inputs, and cell
// texts and workings are compared; MemoryList counts rows from 1 while the model's cell calls
// count from 0, hence the row + 1. The last two tests drive the model by hand to pin down its call
// order and bounds.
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
  // Shrinks the cell from 301 characters to 3; row 1, written before this, must still read back
  // whole.
  rows.SetCell(0, 2, "292");
  // Empties the text that Append gave column 0, so the expected first row begins with an empty
  // cell rather than 2003.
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
  // After Clear a new row must start empty past column 0, with nothing left of the 300 characters
  // column 5 once held in another row.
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
  // These two signals share one signature, so one loop can connect both; dataChanged has another
  // and is connected on its own.
  for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
    QObject::connect(&model, signal, [&] { ++otherChanges; });
  }
  QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++otherChanges; });

  // Whether a run fails is part of the comparison: both lists must fail or neither, and the rows
  // each holds afterwards must still match.
  bool expectedFailed = false;
  bool modelFailed = false;
  try {
    CalculateSchedule(fields, expected);
  } catch (const ScheduleError&) {
    expectedFailed = true;
  }
  {
    // The run is declared outside the inner try, so a caught ScheduleError does not end it. No
    // reset may be seen while it lives, and exactly one once its scope closes, whether or not the
    // calculation threw.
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
  // Stops the test on a mismatch, since the loops below index both lists by the expected count.
  ASSERT_EQ(model.rowCount(), expected.Count());
  for (int row = 0; row < expected.Count(); ++row) {
    for (int column = 0; column < kCellCount; ++column) {
      ASSERT_EQ(model.CellText(row, column).toStdString(),
                expected.Cells(row + 1)[static_cast<std::size_t>(column)]);
    }
  }
}

// The dates reach for the ends of four-digit years: 0100 plus 9899 is 9999, while 9998 plus 5 goes
// past it. The last case leaves the value empty. No outcome is stated here; the test asks only
// that both lists agree.
INSTANTIATE_TEST_SUITE_P(Runs, ModelHoldsWhatTheMemoryListHolds,
                         testing::Values(Inputs{"15/03/2003", "10000", "5"},
                                         Inputs{"01/01/0100", "1234567.89", "9899"},
                                         Inputs{"15/03/9998", "10000", "5"},
                                         Inputs{"15/03/2003", "", "5"}));

// Every working the model gives is the library's for the row's figures, under any rules.
TEST(ScheduleModel, WorkingsAreTheLibrarysForEveryRow) {
  const auto rulesOf = [](const char* yearEnd, const char* firstYear, const char* residual,
                          const char* disposal) {
    CalculationRules rules;
    rules.yearEnd = ReadYearEnd(yearEnd);
    rules.firstYear = ReadFirstYearConvention(firstYear);
    rules.residual = residual;
    rules.disposalDate = disposal;
    return rules;
  };
  struct Run {
    Inputs inputs;
    CalculationRules rules;
  };
  const std::vector<Run> runs = {
      {{"15/03/2003", "10000", "5"}, CalculationRules()},
      {{"01/01/0100", "1234567.89", "9899"}, CalculationRules()},
      {{"01/01/2003", "-0.45", "2"}, CalculationRules()},
      {{"01/01/2003", "0.45", "2"}, rulesOf("31/12", "days", "", "31/12/2004")},
      {{"10/10/2003", "50000", "4"}, rulesOf("30/06", "months", "5000", "15/02/2006")},
      {{"29/02/2004", "-8000", "3"}, rulesOf("31/03", "half", "-800", "")},
      {{"01/01/2003", "100", "3"}, rulesOf("31/12", "full", "10.005", "")}};
  for (Run run : runs) {
    // Set on the loop's own copy, for the default rules too, because the workings compared below
    // have to be recorded during the run.
    run.rules.recordWorkings = true;
    FixedInputs fields(run.inputs.date, run.inputs.value, run.inputs.life);
    MemoryList expected;
    CalculateSchedule(fields, expected, run.rules);
    ScheduleModel model;
    CalculateSchedule(fields, model, run.rules);
    ASSERT_EQ(model.rowCount(), expected.Count());
    for (int row = 0; row < expected.Count(); ++row) {
      const RowFigures& figures = expected.Figures(row + 1);
      const std::vector<std::pair<int, std::string>> workings = {
          {kBroughtForward, BroughtForwardWorking(figures)},
          {kDepreciation, DepreciationWorking(figures, expected.Working(row + 1))},
          {kAccumulate, AccumulateWorking(figures)},
          {kCarriedForward, CarriedForwardWorking(figures)}};
      for (const auto& [column, text] : workings) {
        const QModelIndex index = model.index(row, column);
        ASSERT_EQ(model.data(index, Qt::ToolTipRole).toString().toStdString(), text)
            << run.inputs.date << " row " << row << " column " << column;
        ASSERT_EQ(model.data(index, Qt::AccessibleDescriptionRole).toString().toStdString(), text);
      }
      // The year and day columns carry no working, so the model must answer with an invalid
      // variant rather than an empty string.
      for (const int column : {0, kDay}) {
        EXPECT_FALSE(model.data(model.index(row, column), Qt::ToolTipRole).isValid());
      }
    }
  }
}

// Rows completed with their working have it; others have none; rows are told in turn.
TEST(ScheduleModel, OnlyRowsCompletedWithTheirWorkingHaveOne) {
  FixedInputs fields("15/03/2003", "10000", "5");
  CalculationRules rules;
  rules.recordWorkings = true;
  MemoryList expected;
  CalculateSchedule(fields, expected, rules);
  ScheduleModel model;
  model.Add(2003);
  model.Add(2004);
  EXPECT_FALSE(model.data(model.index(0, kDepreciation), Qt::ToolTipRole).isValid());
  model.RowWorked(2, expected.Working(2));
  // Row 2 exists and its working has been given, but row 1 is not yet completed, so completing row
  // 2 out of turn is refused.
  EXPECT_THROW(model.RowCompleted(2, expected.Figures(2)), ControlError);
  model.RowWorked(1, expected.Working(1));
  model.RowCompleted(1, expected.Figures(1));
  EXPECT_EQ(model.CellWorking(0, kDepreciation).toStdString(),
            DepreciationWorking(expected.Figures(1), expected.Working(1)));
  // The refused completion of row 2 must have left no working behind, even now that row 1 is
  // complete.
  EXPECT_TRUE(model.CellWorking(1, kDepreciation).isEmpty());
  model.RowWorked(3, expected.Working(3));
  // Only two rows were added and row 2 was never completed, so row 3 cannot be completed; giving
  // its working alone does not throw.
  EXPECT_THROW(model.RowCompleted(3, expected.Figures(3)), ControlError);
  model.Clear();
  EXPECT_TRUE(model.CellWorking(0, kDepreciation).isEmpty());

  // A run that records no working leaves every cell without one.
  CalculateSchedule(fields, model);
  // Five years from 15/03/2003 end in March 2008, so the schedule touches six calendar years, 2003
  // to 2008.
  EXPECT_EQ(model.rowCount(), 6);
  EXPECT_TRUE(model.CellWorking(0, kDepreciation).isEmpty());
}

TEST(ScheduleModel, RowsAndSubItemsOutsideTheListAreControlErrors) {
  ScheduleModel model;
  model.Add(2003);
  // Positions count from 1, so with one row 0 and 2 are the nearest misses on either side.
  for (const int position : {0, 2}) {
    EXPECT_THROW(model.Item(position), ControlError) << position;
  }
  // Sub-items run from 1 to 5. Index 0 is refused although the row's column 0 holds the year,
  // which is read through CellText below.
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
