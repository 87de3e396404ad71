// SPDX-License-Identifier: GPL-3.0-or-later
// The working of every figure: schedules under each rule and row kind with each working text in
// full, the exact evaluation of working texts, and random schedules under random rules whose
// every working evaluates to its row's figures and is made of its row's cells and the inputs.
#include "schedule/row_working.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "random_assets.h"
#include "schedule/amount.h"
#include "schedule/calculate_schedule.h"
#include "schedule/calculation_rules.h"
#include "schedule/errors.h"
#include "schedule/memory_list.h"
#include "schedule_rules.h"

namespace depreciation {
namespace {

// Depreciation, B/F, Accumulate and C/F.
using RowWorkings = std::vector<std::string>;

// Checks the working texts of schedules in two ways: chosen inputs against texts written out in
// full, and random inputs against rules. In both, CalculateSchedule fills a MemoryList with
// recordWorkings set, and BrokenWorking then compares the list with an expectation derived from
// the inputs alone, returning an empty text when nothing is wrong. The tests of EvaluateWorking
// cover the reverse path, from a text back to its amounts, whole numbers and result, or to a
// fault.
struct WorkingCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  std::string name;
  std::string date;
  std::string value;
  std::string life;
  std::string yearEnd;
  std::string firstYear;
  // Empty for no residual, in which case the last row of a full life subtracts .00 and brings C/F
  // to .00.
  std::string residual;
  // Empty when the asset is kept to the end of its life.
  std::string disposal;
  // One entry for each row of the schedule, so a life of 5 bought on 15/03 with a year end of
  // 31/12 needs six: a part year, four full years and the remainder.
  std::vector<RowWorkings> rows;
};

class Workings : public testing::TestWithParam<WorkingCase> {};

// Follows each case from typed texts to the four texts of every row. In the worked example
// 15/03/2003 to 31/12/2003 is 292 days with both ends counted, so the first charge is 2,000.00 ×
// 292 / 365 = 1,600.00. That leaves 10,000.00 - 1,600.00 = 8,400.00, which is the C/F of the first
// row and the B/F of the second.
TEST_P(Workings, EveryRowsTextsInFull) {
  const auto& c = GetParam();
  CalculationRules rules;
  // The year end decides both parts of the day fraction. Bought on 29/02/2004 with a year end of
  // 31/03, the first row has 1 day of February and 31 of March, 32 in all, over the 366 days of
  // the year that ends there: 5,000.00 × 32 / 366 = 437.16.
  rules.yearEnd = ReadYearEnd(c.yearEnd);
  // The convention also governs the year of disposal. By days, 30/04/2006 gives 119 of 365, as the
  // day of disposal is not counted; by months, 20/07/2005 gives 6 of 12, as its month is not
  // counted. Half charges half a year, but .00 when the disposal falls in the first year, and full
  // charges .00 in the year of disposal.
  rules.firstYear = ReadFirstYearConvention(c.firstYear);
  // A residual lowers the yearly charge and the floor of the last row: (10,000.00 - 1,000.00) / 5
  // = 1,800.00, and the last row takes 1,360.00 - 1,000.00 = 360.00. With a negative value the
  // residual is negative too, and a negative amount after an operator stands in brackets.
  rules.residual = c.residual;
  // A disposal ends the schedule early and leaves a balance, 3,747.95 in the middle year case. Its
  // charge can still be capped: for .45 over 2 years both charges round to .23, but only .22 is
  // left after the first, so the second becomes .22.
  rules.disposalDate = c.disposal;
  // Must be set before the calculation, since the depreciation text below needs the recorded
  // working.
  rules.recordWorkings = true;
  FixedInputs inputs(c.date, c.value, c.life);
  MemoryList list;
  CalculateSchedule(inputs, list, rules);
  std::vector<RowWorkings> rows;
  for (int position = 1; position <= list.CompletedCount(); ++position) {
    const RowFigures& figures = list.Figures(position);
    // The order has to match that of the expected texts: Depreciation, B/F, Accumulate, C/F. The
    // first alone needs the RowWorking; the others follow from the figures.
    rows.push_back({DepreciationWorking(figures, list.Working(position)),
                    BroughtForwardWorking(figures), AccumulateWorking(figures),
                    CarriedForwardWorking(figures)});
  }
  // Comparing the whole lists also catches a missing or an extra row.
  EXPECT_EQ(rows, c.rows);

  // The same schedule goes through the rule check used for random assets, so that check is tried
  // here on schedules whose texts are known in full. The expected end and residual come from the
  // inputs and not from the list.
  const RandomAsset asset{c.date, c.value, std::stoll(c.life), rules};
  EXPECT_EQ(BrokenWorking(list, {asset.Expectation(), asset.life, rules.firstYear}), "");
}

// First row by days, months, half and full; the rows between, without and with a residual; the
// last row; disposal rows; capped charges; negative values; 29 February; 31/03 and 30/06.
INSTANTIATE_TEST_SUITE_P(
    Schedules, Workings,
    testing::Values(
        WorkingCase{"WorkedExample",
                    "15/03/2003",
                    "10000",
                    "5",
                    "31/12",
                    "days",
                    "",
                    "",
                    {{"2,000.00 × 292 / 365 = 1,600.00", "10,000.00 - .00 = 10,000.00",
                      ".00 + 1,600.00 = 1,600.00", "10,000.00 - 1,600.00 = 8,400.00"},
                     {"10,000.00 / 5 = 2,000.00", "10,000.00 - 1,600.00 = 8,400.00",
                      "1,600.00 + 2,000.00 = 3,600.00", "10,000.00 - 3,600.00 = 6,400.00"},
                     {"10,000.00 / 5 = 2,000.00", "10,000.00 - 3,600.00 = 6,400.00",
                      "3,600.00 + 2,000.00 = 5,600.00", "10,000.00 - 5,600.00 = 4,400.00"},
                     {"10,000.00 / 5 = 2,000.00", "10,000.00 - 5,600.00 = 4,400.00",
                      "5,600.00 + 2,000.00 = 7,600.00", "10,000.00 - 7,600.00 = 2,400.00"},
                     {"10,000.00 / 5 = 2,000.00", "10,000.00 - 7,600.00 = 2,400.00",
                      "7,600.00 + 2,000.00 = 9,600.00", "10,000.00 - 9,600.00 = 400.00"},
                     {"400.00 - .00 = 400.00", "10,000.00 - 9,600.00 = 400.00",
                      "9,600.00 + 400.00 = 10,000.00", "10,000.00 - 10,000.00 = .00"}}},
        WorkingCase{"MonthsBoughtOnFirstOfMonth",
                    "01/03/2003",
                    "12000",
                    "3",
                    "31/12",
                    "months",
                    "",
                    "",
                    {{"4,000.00 × 10 / 12 = 3,333.33", "12,000.00 - .00 = 12,000.00",
                      ".00 + 3,333.33 = 3,333.33", "12,000.00 - 3,333.33 = 8,666.67"},
                     {"12,000.00 / 3 = 4,000.00", "12,000.00 - 3,333.33 = 8,666.67",
                      "3,333.33 + 4,000.00 = 7,333.33", "12,000.00 - 7,333.33 = 4,666.67"},
                     {"12,000.00 / 3 = 4,000.00", "12,000.00 - 7,333.33 = 4,666.67",
                      "7,333.33 + 4,000.00 = 11,333.33", "12,000.00 - 11,333.33 = 666.67"},
                     {"666.67 - .00 = 666.67", "12,000.00 - 11,333.33 = 666.67",
                      "11,333.33 + 666.67 = 12,000.00", "12,000.00 - 12,000.00 = .00"}}},
        WorkingCase{"HalfLifeOfOne",
                    "15/03/2003",
                    "10000",
                    "1",
                    "31/12",
                    "half",
                    "",
                    "",
                    {{"10,000.00 / 2 = 5,000.00", "10,000.00 - .00 = 10,000.00",
                      ".00 + 5,000.00 = 5,000.00", "10,000.00 - 5,000.00 = 5,000.00"},
                     {"5,000.00 - .00 = 5,000.00", "10,000.00 - 5,000.00 = 5,000.00",
                      "5,000.00 + 5,000.00 = 10,000.00", "10,000.00 - 10,000.00 = .00"}}},
        WorkingCase{"FullLifeOfOne",
                    "15/03/2003",
                    "10000",
                    "1",
                    "31/12",
                    "full",
                    "",
                    "",
                    {{"10,000.00", "10,000.00 - .00 = 10,000.00", ".00 + 10,000.00 = 10,000.00",
                      "10,000.00 - 10,000.00 = .00"},
                     {".00 - .00 = .00", "10,000.00 - 10,000.00 = .00",
                      "10,000.00 + .00 = 10,000.00", "10,000.00 - 10,000.00 = .00"}}},
        WorkingCase{"Residual",
                    "15/03/2003",
                    "10000",
                    "5",
                    "31/12",
                    "days",
                    "1000",
                    "",
                    {{"1,800.00 × 292 / 365 = 1,440.00", "10,000.00 - .00 = 10,000.00",
                      ".00 + 1,440.00 = 1,440.00", "10,000.00 - 1,440.00 = 8,560.00"},
                     {"(10,000.00 - 1,000.00) / 5 = 1,800.00", "10,000.00 - 1,440.00 = 8,560.00",
                      "1,440.00 + 1,800.00 = 3,240.00", "10,000.00 - 3,240.00 = 6,760.00"},
                     {"(10,000.00 - 1,000.00) / 5 = 1,800.00", "10,000.00 - 3,240.00 = 6,760.00",
                      "3,240.00 + 1,800.00 = 5,040.00", "10,000.00 - 5,040.00 = 4,960.00"},
                     {"(10,000.00 - 1,000.00) / 5 = 1,800.00", "10,000.00 - 5,040.00 = 4,960.00",
                      "5,040.00 + 1,800.00 = 6,840.00", "10,000.00 - 6,840.00 = 3,160.00"},
                     {"(10,000.00 - 1,000.00) / 5 = 1,800.00", "10,000.00 - 6,840.00 = 3,160.00",
                      "6,840.00 + 1,800.00 = 8,640.00", "10,000.00 - 8,640.00 = 1,360.00"},
                     {"1,360.00 - 1,000.00 = 360.00", "10,000.00 - 8,640.00 = 1,360.00",
                      "8,640.00 + 360.00 = 9,000.00", "10,000.00 - 9,000.00 = 1,000.00"}}},
        WorkingCase{
            "NegativeValueWithNegativeResidual",
            "15/03/2003",
            "-10000",
            "5",
            "31/12",
            "days",
            "-1000",
            "",
            {{"-1,800.00 × 292 / 365 = -1,440.00", "-10,000.00 - .00 = -10,000.00",
              ".00 + (-1,440.00) = -1,440.00", "-10,000.00 - (-1,440.00) = -8,560.00"},
             {"(-10,000.00 - (-1,000.00)) / 5 = -1,800.00", "-10,000.00 - (-1,440.00) = -8,560.00",
              "-1,440.00 + (-1,800.00) = -3,240.00", "-10,000.00 - (-3,240.00) = -6,760.00"},
             {"(-10,000.00 - (-1,000.00)) / 5 = -1,800.00", "-10,000.00 - (-3,240.00) = -6,760.00",
              "-3,240.00 + (-1,800.00) = -5,040.00", "-10,000.00 - (-5,040.00) = -4,960.00"},
             {"(-10,000.00 - (-1,000.00)) / 5 = -1,800.00", "-10,000.00 - (-5,040.00) = -4,960.00",
              "-5,040.00 + (-1,800.00) = -6,840.00", "-10,000.00 - (-6,840.00) = -3,160.00"},
             {"(-10,000.00 - (-1,000.00)) / 5 = -1,800.00", "-10,000.00 - (-6,840.00) = -3,160.00",
              "-6,840.00 + (-1,800.00) = -8,640.00", "-10,000.00 - (-8,640.00) = -1,360.00"},
             {"-1,360.00 - (-1,000.00) = -360.00", "-10,000.00 - (-8,640.00) = -1,360.00",
              "-8,640.00 + (-360.00) = -9,000.00", "-10,000.00 - (-9,000.00) = -1,000.00"}}},
        WorkingCase{"NegativeValueCapped",
                    "01/01/2003",
                    "-0.45",
                    "2",
                    "31/12",
                    "days",
                    "",
                    "",
                    {{"-.23 × 365 / 365 = -.23", "-.45 - .00 = -.45", ".00 + (-.23) = -.23",
                      "-.45 - (-.23) = -.22"},
                     {"-.45 / 2 = -.23, capped at -.22 - .00 = -.22", "-.45 - (-.23) = -.22",
                      "-.23 + (-.22) = -.45", "-.45 - (-.45) = .00"},
                     {".00 - .00 = .00", "-.45 - (-.45) = .00", "-.45 + .00 = -.45",
                      "-.45 - (-.45) = .00"}}},
        WorkingCase{
            "ResidualCapsTheLastFullYear",
            "01/01/2003",
            "1.45",
            "2",
            "31/12",
            "days",
            "1",
            "",
            {{".23 × 365 / 365 = .23", "1.45 - .00 = 1.45", ".00 + .23 = .23", "1.45 - .23 = 1.22"},
             {"(1.45 - 1.00) / 2 = .23, capped at 1.22 - 1.00 = .22", "1.45 - .23 = 1.22",
              ".23 + .22 = .45", "1.45 - .45 = 1.00"},
             {"1.00 - 1.00 = .00", "1.45 - .45 = 1.00", ".45 + .00 = .45", "1.45 - .45 = 1.00"}}},
        WorkingCase{"YearEnd3103BoughtOn29February",
                    "29/02/2004",
                    "10000",
                    "2",
                    "31/03",
                    "days",
                    "",
                    "",
                    {{"5,000.00 × 32 / 366 = 437.16", "10,000.00 - .00 = 10,000.00",
                      ".00 + 437.16 = 437.16", "10,000.00 - 437.16 = 9,562.84"},
                     {"10,000.00 / 2 = 5,000.00", "10,000.00 - 437.16 = 9,562.84",
                      "437.16 + 5,000.00 = 5,437.16", "10,000.00 - 5,437.16 = 4,562.84"},
                     {"4,562.84 - .00 = 4,562.84", "10,000.00 - 5,437.16 = 4,562.84",
                      "5,437.16 + 4,562.84 = 10,000.00", "10,000.00 - 10,000.00 = .00"}}},
        WorkingCase{"DisposalInAMiddleYear",
                    "15/03/2003",
                    "10000",
                    "5",
                    "31/12",
                    "days",
                    "",
                    "30/04/2006",
                    {{"2,000.00 × 292 / 365 = 1,600.00", "10,000.00 - .00 = 10,000.00",
                      ".00 + 1,600.00 = 1,600.00", "10,000.00 - 1,600.00 = 8,400.00"},
                     {"10,000.00 / 5 = 2,000.00", "10,000.00 - 1,600.00 = 8,400.00",
                      "1,600.00 + 2,000.00 = 3,600.00", "10,000.00 - 3,600.00 = 6,400.00"},
                     {"10,000.00 / 5 = 2,000.00", "10,000.00 - 3,600.00 = 6,400.00",
                      "3,600.00 + 2,000.00 = 5,600.00", "10,000.00 - 5,600.00 = 4,400.00"},
                     {"2,000.00 × 119 / 365 = 652.05, disposed of 30/04/2006",
                      "10,000.00 - 5,600.00 = 4,400.00", "5,600.00 + 652.05 = 6,252.05",
                      "10,000.00 - 6,252.05 = 3,747.95"}}},
        WorkingCase{
            "DisposalCapped",
            "01/01/2003",
            "0.45",
            "2",
            "31/12",
            "days",
            "",
            "31/12/2004",
            {{".23 × 365 / 365 = .23", ".45 - .00 = .45", ".00 + .23 = .23", ".45 - .23 = .22"},
             {".23 × 365 / 366 = .23, disposed of 31/12/2004, capped at .22 - .00 = .22",
              ".45 - .23 = .22", ".23 + .22 = .45", ".45 - .45 = .00"}}},
        WorkingCase{"DisposalByMonthsInAMiddleYear",
                    "15/03/2003",
                    "12000",
                    "5",
                    "31/12",
                    "months",
                    "",
                    "20/07/2005",
                    {{"2,400.00 × 10 / 12 = 2,000.00", "12,000.00 - .00 = 12,000.00",
                      ".00 + 2,000.00 = 2,000.00", "12,000.00 - 2,000.00 = 10,000.00"},
                     {"12,000.00 / 5 = 2,400.00", "12,000.00 - 2,000.00 = 10,000.00",
                      "2,000.00 + 2,400.00 = 4,400.00", "12,000.00 - 4,400.00 = 7,600.00"},
                     {"2,400.00 × 6 / 12 = 1,200.00, disposed of 20/07/2005",
                      "12,000.00 - 4,400.00 = 7,600.00", "4,400.00 + 1,200.00 = 5,600.00",
                      "12,000.00 - 5,600.00 = 6,400.00"}}},
        WorkingCase{"DisposalHalfInTheFirstYear",
                    "15/03/2003",
                    "10000",
                    "5",
                    "31/12",
                    "half",
                    "",
                    "20/07/2003",
                    {{".00, disposed of 20/07/2003", "10,000.00 - .00 = 10,000.00",
                      ".00 + .00 = .00", "10,000.00 - .00 = 10,000.00"}}},
        WorkingCase{"DisposalFullInAMiddleYear",
                    "15/03/2003",
                    "10000",
                    "5",
                    "31/12",
                    "full",
                    "",
                    "20/07/2005",
                    {{"2,000.00", "10,000.00 - .00 = 10,000.00", ".00 + 2,000.00 = 2,000.00",
                      "10,000.00 - 2,000.00 = 8,000.00"},
                     {"10,000.00 / 5 = 2,000.00", "10,000.00 - 2,000.00 = 8,000.00",
                      "2,000.00 + 2,000.00 = 4,000.00", "10,000.00 - 4,000.00 = 6,000.00"},
                     {".00, disposed of 20/07/2005", "10,000.00 - 4,000.00 = 6,000.00",
                      "4,000.00 + .00 = 4,000.00", "10,000.00 - 4,000.00 = 6,000.00"}}},
        WorkingCase{"YearEnd3006MonthsResidualDisposal",
                    "10/10/2003",
                    "50000",
                    "4",
                    "30/06",
                    "months",
                    "5000",
                    "15/02/2006",
                    {{"11,250.00 × 9 / 12 = 8,437.50", "50,000.00 - .00 = 50,000.00",
                      ".00 + 8,437.50 = 8,437.50", "50,000.00 - 8,437.50 = 41,562.50"},
                     {"(50,000.00 - 5,000.00) / 4 = 11,250.00", "50,000.00 - 8,437.50 = 41,562.50",
                      "8,437.50 + 11,250.00 = 19,687.50", "50,000.00 - 19,687.50 = 30,312.50"},
                     {"11,250.00 × 7 / 12 = 6,562.50, disposed of 15/02/2006",
                      "50,000.00 - 19,687.50 = 30,312.50", "19,687.50 + 6,562.50 = 26,250.00",
                      "50,000.00 - 26,250.00 = 23,750.00"}}},
        WorkingCase{
            "YearEnd3103HalfNegativeResidualDisposal",
            "29/02/2004",
            "-8000",
            "3",
            "31/03",
            "half",
            "-800",
            "31/03/2006",
            {{"-2,400.00 / 2 = -1,200.00", "-8,000.00 - .00 = -8,000.00",
              ".00 + (-1,200.00) = -1,200.00", "-8,000.00 - (-1,200.00) = -6,800.00"},
             {"(-8,000.00 - (-800.00)) / 3 = -2,400.00", "-8,000.00 - (-1,200.00) = -6,800.00",
              "-1,200.00 + (-2,400.00) = -3,600.00", "-8,000.00 - (-3,600.00) = -4,400.00"},
             {"-2,400.00 / 2 = -1,200.00, disposed of 31/03/2006",
              "-8,000.00 - (-3,600.00) = -4,400.00", "-3,600.00 + (-1,200.00) = -4,800.00",
              "-8,000.00 - (-4,800.00) = -3,200.00"}}}),
    [](const testing::TestParamInfo<WorkingCase>& info) { return info.param.name; });

// Workings are optional, and asking for them must change nothing else. The same asset is
// calculated without and with them and the cells are compared row by row.
TEST(Workings, RecordedOnlyWhenAskedFor) {
  FixedInputs inputs("15/03/2003", "10000", "5");
  MemoryList list;
  CalculateSchedule(inputs, list);
  EXPECT_EQ(list.WorkedCount(), 0);
  // Works although nothing was recorded, because this text is built from the row's figures: the
  // first two charges, 1,600.00 and 2,000.00, make the 3,600.00.
  EXPECT_EQ(BroughtForwardWorking(list.Figures(3)), "10,000.00 - 3,600.00 = 6,400.00");
  CalculationRules rules;
  rules.recordWorkings = true;
  // Recording does not alter any figure, so rules that differ only in this still count as the
  // default.
  EXPECT_TRUE(rules.IsDefault());
  MemoryList worked;
  CalculateSchedule(inputs, worked, rules);
  // Stops the test if workings are absent, before the lines below ask for them.
  ASSERT_EQ(worked.WorkedCount(), 6);
  for (int position = 1; position <= 6; ++position) {
    EXPECT_EQ(worked.Cells(position), list.Cells(position));
  }
  EXPECT_EQ(DepreciationWorking(worked.Figures(1), worked.Working(1)),
            "2,000.00 × 292 / 365 = 1,600.00");
  // The last row charges what remains, 400.00, and not the yearly 2,000.00, so its working is a
  // subtraction.
  EXPECT_EQ(DepreciationWorking(worked.Figures(6), worked.Working(6)), "400.00 - .00 = 400.00");
}

// Each text is split into its operands and its stated result, and the result is accepted only if
// the operands give it after rounding to the cent. A fault is returned as a text, empty when the
// working holds.
TEST(EvaluateWorking, WorksTheTextOutExactly) {
  const EvaluatedWorking days = EvaluateWorking("2,000.00 × 292 / 365 = 1,600.00");
  EXPECT_EQ(days.fault, "");
  EXPECT_EQ(days.result, Amount::FromCents(160000));
  // Only the operands are listed: the 1,600.00 after the equals sign is the result, and the counts
  // 292 and 365 are kept apart as whole numbers.
  EXPECT_EQ(days.amounts, std::vector<Amount>{Amount::FromCents(200000)});
  EXPECT_EQ(days.wholeNumbers, (std::vector<std::int64_t>{292, 365}));

  // The bracketed operand keeps its sign, so -.45 - (-.23) is -.45 + .23 = -.22.
  const EvaluatedWorking negative = EvaluateWorking("-.45 - (-.23) = -.22");
  EXPECT_EQ(negative.fault, "");
  EXPECT_EQ(negative.result, Amount::FromCents(-22));

  // The bracket is worked out before the division: -10,000.00 + 1,000.00 = -9,000.00, and a fifth
  // of that is -1,800.00.
  const EvaluatedWorking residual = EvaluateWorking("(-10,000.00 - (-1,000.00)) / 5 = -1,800.00");
  EXPECT_EQ(residual.fault, "");
  EXPECT_EQ(residual.result, Amount::FromCents(-180000));

  // Three parts in one text. The charge .23 × 365 / 366 is about .2294 and rounds to .23, the
  // disposal date follows, and the cap then replaces the charge, so the result is .22.
  const EvaluatedWorking capped =
      EvaluateWorking(".23 × 365 / 366 = .23, disposed of 31/12/2004, capped at .22 - .00 = .22");
  EXPECT_EQ(capped.fault, "");
  EXPECT_EQ(capped.result, Amount::FromCents(22));
  // The date is read through the optional below, which must hold a value by then.
  ASSERT_TRUE(capped.disposedOf.has_value());
  EXPECT_EQ(DateText(*capped.disposedOf), "31/12/2004");
  // The operands of the cap are kept apart from those of the charge: what was left, .22, and the
  // residual, here zero.
  EXPECT_EQ(capped.capAmounts, (std::vector<Amount>{Amount::FromCents(22), Amount()}));

  // A lone amount is a complete working, as in a full first year, and is its own result.
  EXPECT_EQ(EvaluateWorking("2,000.00").result, Amount::FromCents(200000));
  // Halves away from zero: 5.49 / 366 is exactly .015.
  EXPECT_EQ(EvaluateWorking("5.49 × 1 / 366 = .02").fault, "");
  // The negative half goes to -.02. Rounding halves upwards would give -.01 here while still
  // passing the positive case.
  EXPECT_EQ(EvaluateWorking("-5.49 × 1 / 366 = -.02").fault, "");
}

// Shows that the evaluator refuses wrong arithmetic and wrong form alike. Without this, a lenient
// evaluator could accept every working and the checks built on such texts would prove little.
TEST(EvaluateWorking, FindsWhatIsWrong) {
  // The arithmetic faults are a result one cent off, a half rounded down and a division by zero.
  // The faults of form include a negative operand without brackets, missing thousands commas or
  // cents, a letter x for the sign ×, a missing result, an open bracket, a cap without amounts,
  // the impossible date 31/02/2004, a trailing space, an empty text and a leading zero.
  for (const std::string text :
       {"2,000.00 × 292 / 365 = 1,600.01", "5.49 × 1 / 366 = .01", "-.45 - -.23 = -.22",
        "2000.00 × 292 / 365 = 1,600.00", "2,000.00 × 292 / 365 = 1600.00", "2,000.00 x 292",
        "2,000.00 × 292 / 365", "10,000.00 / 0 = .00", "(10,000.00 - 1,000.00 / 5 = 1,800.00",
        "400.00 - .00 = 400.00, capped", "400.00, disposed of 31/02/2004",
        "2,000.00 / 2 = 1,000.00 ", "2,000.00 / 2 = 1,000", "",
        "2,000.00 × 0292 / 365 = 1,600.00"}) {
    // Any fault text will do, so its wording can change without touching this test.
    EXPECT_NE(EvaluateWorking(text).fault, "") << text;
  }
}

// Puts random schedules under the same rule check as the table, reaching combinations of rules,
// signs and dates that were not written out by hand.
TEST(Workings, RandomSchedulesEvaluateToTheirFigures) {
  // A different seed from that of the compact store test, so the two draw different assets.
  RandomAssets assets(20060430);
  int checked = 0;
  for (int run = 0; run < 4000; ++run) {
    RandomAsset asset = assets.Next(run);
    asset.rules.recordWorkings = true;
    FixedInputs inputs(asset.date, asset.value, std::to_string(asset.life));
    MemoryList list;
    try {
      CalculateSchedule(inputs, list, asset.rules);
    } catch (const ScheduleError&) {
      // An interrupted schedule is skipped because it stops before the end that Expectation works
      // out and could not add up to it.
      continue;  // past the year 9999
    }
    EXPECT_EQ(BrokenWorking(list, {asset.Expectation(), asset.life, asset.rules.firstYear}), "")
        << asset.Describe();
    ++checked;
  }
  // Guards against passing with most runs skipped. Long lives come on every 50th run, 80 of the
  // 4000, and the others last at most 40 years from 2100 or earlier, so the year limit alone
  // leaves at least 3920 checked.
  EXPECT_GT(checked, 3700);
}

}  // namespace
}  // namespace depreciation
