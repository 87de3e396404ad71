// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation under the rules registers are kept by: fiscal years ending on another month's
// last day, a residual value, the first year's conventions and a disposal. Their texts, whole
// schedules worked by hand under each rule and their combinations, the errors of the asset's own
// texts and the order in which they come, and random schedules under random rules.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "expect_error.h"
#include "random_assets.h"
#include "recording_fields.h"
#include "schedule/amount.h"
#include "schedule/calculate_schedule.h"
#include "schedule/calculation_rules.h"
#include "schedule/errors.h"
#include "schedule/memory_list.h"
#include "schedule_rules.h"

namespace depreciation {
namespace {

using Rows = std::vector<RowCells>;

// Stands in the unnamed namespace, so the function of the same name in the other schedule test can
// be linked into the same program without a clash. Positions count from 1.
Rows RowsOf(const MemoryList& list) {
  Rows rows;
  for (int position = 1; position <= list.Count(); ++position) rows.push_back(list.Cells(position));
  return rows;
}

// The first two texts are parsed here, so a bad year end or convention throws before any
// calculation starts. The residual and the disposal date are stored as typed and are read only
// when a schedule is calculated, which is why the failing cases below can pass bad texts through
// this helper. Left out, they are empty, which means no residual and no disposal.
CalculationRules Rules(const std::string& yearEnd, const std::string& firstYear,
                       const std::string& residual = "", const std::string& disposal = "") {
  CalculationRules rules;
  rules.yearEnd = ReadYearEnd(yearEnd);
  rules.firstYear = ReadFirstYearConvention(firstYear);
  rules.residual = residual;
  rules.disposalDate = disposal;
  return rules;
}

// The separator may be a slash, a hyphen or a point, a month below ten may have one digit, and
// blanks around the text are ignored. February is the one month missing from the list, since its
// last day is not the same every year.
TEST(YearEndText, TheLastDayOfEveryMonthButFebruary) {
  const std::vector<std::pair<std::string, unsigned>> accepted = {
      {"31/01", 1}, {"31/03", 3},  {"30/04", 4},   {"31/05", 5},  {"30/06", 6},  {"31/07", 7},
      {"31/08", 8}, {"30/09", 9},  {"31/10", 10},  {"30/11", 11}, {"31/12", 12}, {"30/6", 6},
      {"31-3", 3},  {"31.12", 12}, {" 30/09 ", 9}, {"31/3", 3},   {"30-06", 6},  {"31.01", 1}};
  for (const auto& [text, month] : accepted) {
    EXPECT_EQ(ReadYearEnd(text).Month(), month) << text;
  }
  // A default YearEnd is 31 December, so a register that gives 31/12 explicitly is treated like
  // one that gives nothing.
  EXPECT_EQ(ReadYearEnd("31/12"), YearEnd());
  // The text written back has a fixed form with two digits for the month, whatever form was typed.
  EXPECT_EQ(YearEndText(ReadYearEnd("30/6")), "30/06");
  EXPECT_EQ(ReadYearEnd("31/03").Day(), 31u);
}

TEST(YearEndText, AnythingElseNamesTheOptionAndTheText) {
  // Gives back the message of the refusal, or the word "accepted" when there was none, so a text
  // wrongly let through shows up as a readable difference. Another type of exception is not caught
  // and fails the test.
  const auto refused = [](const std::string& text) {
    try {
      ReadYearEnd(text);
    } catch (const RuleTextError& error) {
      return std::string(error.what());
    }
    return std::string("accepted");
  };
  // Refusals come in three kinds, each with its own explanation: a text that does not have the
  // form, a day in February, and a day that is not the last of its month. This is the first kind.
  const std::string form = " is not a year end (DD/MM: the last day of a month, as 31/03 or 30/06)";
  const std::string february =
      " is not a year end: a fiscal year cannot end in February (its last day moves in leap "
      "years); give the last day of another month, as 31/01 or 31/03";
  // Both possible ends of February get the special explanation. Without it, 28/02 would look like
  // a correct last day and the refusal would be hard to understand.
  EXPECT_EQ(refused("28/02"), "--year-end: \"28/02\"" + february);
  EXPECT_EQ(refused("29/02"), "--year-end: \"29/02\"" + february);
  // The message works out the day that would be right: 31/03 for March, where the typed day is too
  // early, and 30/04 for April, where the typed day does not exist.
  EXPECT_EQ(refused("30/03"),
            "--year-end: \"30/03\" is not a year end: it is not the last day of its month (that "
            "is 31/03)");
  EXPECT_EQ(refused("31/04"),
            "--year-end: \"31/04\" is not a year end: it is not the last day of its month (that "
            "is 30/04)");
  // A number outside the calendar, such as month 13 or day 00, counts as a wrong form and not as a
  // wrong last day. Zero-padding to three digits, a blank inside the text, anything after the
  // month and a backslash are refused as well. Quoted is used for the expected text so that it
  // escapes characters the same way as the message.
  for (const std::string text :
       {"", "31", "31/", "/03", "31/13", "31/00", "00/12", "3103", "31/03/2004", "031/03", "31/003",
        "31/03x", "31 /03", "31/-3", "thirty-one/three", "31\\03"}) {
    EXPECT_EQ(refused(text), "--year-end: " + Quoted(text) + form) << text;
  }
  try {
    // The second argument replaces the option's name at the start of the message, for a caller
    // that takes the text from a labelled field. Only that start is compared, as the rest was
    // checked above.
    ReadYearEnd("28/02", "Year End");
    ADD_FAILURE() << "accepted";
  } catch (const RuleTextError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("Year End: \"28/02\"", 0), 0u);
  }
  // LastDayOf takes a month number, not a typed text, so a month it cannot use raises
  // std::invalid_argument and not the RuleTextError meant for the user.
  EXPECT_THROW(YearEnd::LastDayOf(2), std::invalid_argument);
  EXPECT_THROW(YearEnd::LastDayOf(0), std::invalid_argument);
  EXPECT_THROW(YearEnd::LastDayOf(13), std::invalid_argument);
}

TEST(FirstYearText, FourConventions) {
  EXPECT_EQ(ReadFirstYearConvention("days"), FirstYearConvention::Days);
  EXPECT_EQ(ReadFirstYearConvention("months"), FirstYearConvention::Months);
  EXPECT_EQ(ReadFirstYearConvention("half"), FirstYearConvention::Half);
  EXPECT_EQ(ReadFirstYearConvention("full"), FirstYearConvention::Full);
  for (const auto convention : {FirstYearConvention::Days, FirstYearConvention::Months,
                                FirstYearConvention::Half, FirstYearConvention::Full}) {
    // Reading the name that is written for a convention must give back the same convention, so a
    // name changed in one of the two functions alone fails here.
    EXPECT_EQ(ReadFirstYearConvention(ConventionName(convention)), convention);
  }
  // The match is exact: capitals, blanks, singulars and plurals are refused. In this it is
  // stricter than the year end, which accepts surrounding blanks.
  for (const std::string text : {"", "Days", "day", "month", " full", "halves"}) {
    try {
      ReadFirstYearConvention(text);
      ADD_FAILURE() << text;
    } catch (const RuleTextError& error) {
      EXPECT_EQ(error.what(),
                "--first-year: " + Quoted(text) + " is not days, months, half or full");
    }
  }
}

TEST(CalculationRules, DefaultIsTodaysRule) {
  const CalculationRules rules;
  EXPECT_TRUE(rules.IsDefault());
  EXPECT_EQ(rules.yearEnd.Month(), 12u);
  EXPECT_EQ(rules.firstYear, FirstYearConvention::Days);
  // Texts made up of blanks count as not given, so the rules are still the default ones.
  EXPECT_TRUE(Rules("31/12", "days", "  ", "\t").IsDefault());
  EXPECT_FALSE(Rules("31/03", "days").IsDefault());
  EXPECT_FALSE(Rules("31/12", "half").IsDefault());
  // A residual typed as 0 is a rule that was given, so IsDefault is false, although a later test
  // shows that a zero residual leads to the same rows.
  EXPECT_FALSE(Rules("31/12", "days", "0").IsDefault());
  EXPECT_FALSE(Rules("31/12", "days", "", "01/01/2004").IsDefault());
}

// Whole schedules under the rules, worked by hand.
struct RulesCase {
  std::string name;
  std::string date;
  std::string value;
  // The test also passes this text to std::stoll for the independent check, so it has to be a
  // plain whole number, without the grouping or decimal point that the calculation itself would
  // accept.
  std::string life;
  std::string yearEnd;
  std::string firstYear;
  // An empty text means no residual. Otherwise the charges are worked out on the value less the
  // residual: 10,000 less 1,000 over five years is 1,800 a year, and 292 / 365 of that is
  // 1,440.00. The balance then ends at 1,000.00 instead of zero. The residual is rounded to cents
  // like the value, so 10.005 counts as 10.01.
  std::string residual;
  // An empty text means no disposal. Otherwise the schedule ends with the row of the fiscal year
  // that holds this date, and the day of disposal itself is not counted: 30/04/2006 gives 31 + 28
  // + 31 + 29 = 119 days and 2,000 x 119 / 365 = 652.05. A date on or after the anniversary
  // changes no row.
  std::string disposal;
  // The days cell shows real days under every convention, even where the charge does not depend on
  // them. Bought on 15/03/2003 under months, the row shows 292 days while the charge is 10 / 12 of
  // the annual amount.
  Rows rows;
};

// Under months, the purchase month counts in full and the disposal month not at all. With 2,400 a
// year, March to December gives 10 / 12 or 2,000.00, and a disposal in July gives 6 / 12 or
// 1,200.00. Under half, the first row takes half a year's charge, and so does a disposal in a
// later year, while a disposal in the first year charges nothing. Under full, the first row takes
// the whole annual charge and a disposal in a later year takes none.
class RulesHandWorked : public testing::TestWithParam<RulesCase> {};

// Each schedule is checked twice, by two routes that share no figures: against the cells worked
// out by hand, and against the rules that a schedule must satisfy for this asset. The second check
// also tries BrokenRule on known schedules before the random test relies on it.
TEST_P(RulesHandWorked, EveryCell) {
  const auto& c = GetParam();
  FixedInputs inputs(c.date, c.value, c.life);
  MemoryList list;
  // YearEnd3006MonthsResidualDisposal combines all the rules. 50,000 less 5,000 over four years is
  // 11,250 a year. October to June is nine months, 8,437.50. The full year follows, then July to
  // January, seven months or 6,562.50, before the disposal in February. The total is 26,250.00 and
  // the balance left is 23,750.00.
  CalculateSchedule(inputs, list, Rules(c.yearEnd, c.firstYear, c.residual, c.disposal));
  // A charge is cut where it would take the balance past the residual, or past zero without one.
  // In DisposalCapped .23 x 365 / 366 rounds to .23, but only .22 is left. The last row of a
  // schedule that runs its full life takes what remains, even with 0 days: three charges of
  // 3,333.33 leave .01 for it.
  EXPECT_EQ(RowsOf(list), c.rows);

  // The same case, built as the kind of asset that the random test draws, so that Expectation can
  // derive from it what BrokenRule needs to know.
  RandomAsset asset{c.date, c.value, std::stoll(c.life),
                    Rules(c.yearEnd, c.firstYear, c.residual, c.disposal)};
  EXPECT_EQ(BrokenRule(list, asset.Expectation()), "");
}

// 31/03 and 30/06 year ends: the fiscal year labelled 2004 runs from 01/04/2003 (01/07/2003) to
// 31/03/2004 (30/06/2004) and holds 29/02/2004, so it has 366 days. The first row's divisor is
// the days of the purchase's fiscal year; the last row counts from the first day of its fiscal
// year to the anniversary.
INSTANTIATE_TEST_SUITE_P(
    Rules, RulesHandWorked,
    testing::Values(RulesCase{"YearEnd3103BoughtOnFirstDayOfFiscalYear",
                              "01/04/2003",
                              "10000",
                              "3",
                              "31/03",
                              "days",
                              "",
                              "",
                              {{"2004", "10,000.00", "366", "3,333.33", "3,333.33", "6,666.67"},
                               {"2005", "6,666.67", "365", "3,333.33", "6,666.66", "3,333.34"},
                               {"2006", "3,333.34", "365", "3,333.33", "9,999.99", ".01"},
                               {"2007", ".01", "0", ".01", "10,000.00", ".00"}}},
                    RulesCase{"YearEnd3103BoughtOnLastDayOfFiscalYear",
                              "31/03/2004",
                              "10000",
                              "3",
                              "31/03",
                              "days",
                              "",
                              "",
                              {{"2004", "10,000.00", "1", "9.11", "9.11", "9,990.89"},
                               {"2005", "9,990.89", "365", "3,333.33", "3,342.44", "6,657.56"},
                               {"2006", "6,657.56", "365", "3,333.33", "6,675.77", "3,324.23"},
                               {"2007", "3,324.23", "364", "3,324.23", "10,000.00", ".00"}}},
                    RulesCase{"YearEnd3103BoughtOn29February",
                              "29/02/2004",
                              "10000",
                              "2",
                              "31/03",
                              "days",
                              "",
                              "",
                              {{"2004", "10,000.00", "32", "437.16", "437.16", "9,562.84"},
                               {"2005", "9,562.84", "365", "5,000.00", "5,437.16", "4,562.84"},
                               {"2006", "4,562.84", "333", "4,562.84", "10,000.00", ".00"}}},
                    RulesCase{"YearEnd3103DividesByThePurchasesFiscalYear",
                              "15/05/2004",
                              "10000",
                              "5",
                              "31/03",
                              "days",
                              "",
                              "",
                              {{"2005", "10,000.00", "321", "1,758.90", "1,758.90", "8,241.10"},
                               {"2006", "8,241.10", "365", "2,000.00", "3,758.90", "6,241.10"},
                               {"2007", "6,241.10", "365", "2,000.00", "5,758.90", "4,241.10"},
                               {"2008", "4,241.10", "366", "2,000.00", "7,758.90", "2,241.10"},
                               {"2009", "2,241.10", "365", "2,000.00", "9,758.90", "241.10"},
                               {"2010", "241.10", "44", "241.10", "10,000.00", ".00"}}},
                    RulesCase{"YearEnd3006BoughtOnFirstDayOfFiscalYear",
                              "01/07/2003",
                              "9000",
                              "3",
                              "30/06",
                              "days",
                              "",
                              "",
                              {{"2004", "9,000.00", "366", "3,000.00", "3,000.00", "6,000.00"},
                               {"2005", "6,000.00", "365", "3,000.00", "6,000.00", "3,000.00"},
                               {"2006", "3,000.00", "365", "3,000.00", "9,000.00", ".00"},
                               {"2007", ".00", "0", ".00", "9,000.00", ".00"}}},
                    RulesCase{"YearEnd3006BoughtOnLastDayOfFiscalYear",
                              "30/06/2004",
                              "9000",
                              "3",
                              "30/06",
                              "days",
                              "",
                              "",
                              {{"2004", "9,000.00", "1", "8.20", "8.20", "8,991.80"},
                               {"2005", "8,991.80", "365", "3,000.00", "3,008.20", "5,991.80"},
                               {"2006", "5,991.80", "365", "3,000.00", "6,008.20", "2,991.80"},
                               {"2007", "2,991.80", "364", "2,991.80", "9,000.00", ".00"}}},
                    RulesCase{"YearEnd3006BoughtOn29February",
                              "29/02/2004",
                              "1000",
                              "4",
                              "30/06",
                              "days",
                              "",
                              "",
                              {{"2004", "1,000.00", "123", "84.02", "84.02", "915.98"},
                               {"2005", "915.98", "365", "250.00", "334.02", "665.98"},
                               {"2006", "665.98", "365", "250.00", "584.02", "415.98"},
                               {"2007", "415.98", "365", "250.00", "834.02", "165.98"},
                               {"2008", "165.98", "243", "165.98", "1,000.00", ".00"}}},
                    RulesCase{"YearEnd3009",
                              "15/03/2003",
                              "10000",
                              "5",
                              "30/09",
                              "days",
                              "",
                              "",
                              {{"2003", "10,000.00", "200", "1,095.89", "1,095.89", "8,904.11"},
                               {"2004", "8,904.11", "366", "2,000.00", "3,095.89", "6,904.11"},
                               {"2005", "6,904.11", "365", "2,000.00", "5,095.89", "4,904.11"},
                               {"2006", "4,904.11", "365", "2,000.00", "7,095.89", "2,904.11"},
                               {"2007", "2,904.11", "365", "2,000.00", "9,095.89", "904.11"},
                               {"2008", "904.11", "166", "904.11", "10,000.00", ".00"}}},
                    RulesCase{"Residual",
                              "15/03/2003",
                              "10000",
                              "5",
                              "31/12",
                              "days",
                              "1000",
                              "",
                              {{"2003", "10,000.00", "292", "1,440.00", "1,440.00", "8,560.00"},
                               {"2004", "8,560.00", "366", "1,800.00", "3,240.00", "6,760.00"},
                               {"2005", "6,760.00", "365", "1,800.00", "5,040.00", "4,960.00"},
                               {"2006", "4,960.00", "365", "1,800.00", "6,840.00", "3,160.00"},
                               {"2007", "3,160.00", "365", "1,800.00", "8,640.00", "1,360.00"},
                               {"2008", "1,360.00", "74", "360.00", "9,000.00", "1,000.00"}}},
                    RulesCase{"ResidualEqualToTheValue",
                              "15/03/2003",
                              "10000",
                              "3",
                              "31/12",
                              "days",
                              "10,000.00",
                              "",
                              {{"2003", "10,000.00", "292", ".00", ".00", "10,000.00"},
                               {"2004", "10,000.00", "366", ".00", ".00", "10,000.00"},
                               {"2005", "10,000.00", "365", ".00", ".00", "10,000.00"},
                               {"2006", "10,000.00", "73", ".00", ".00", "10,000.00"}}},
                    RulesCase{"NegativeValueWithNegativeResidual",
                              "15/03/2003",
                              "-10000",
                              "5",
                              "31/12",
                              "days",
                              "-1000",
                              "",
                              {{"2003", "-10,000.00", "292", "-1,440.00", "-1,440.00", "-8,560.00"},
                               {"2004", "-8,560.00", "366", "-1,800.00", "-3,240.00", "-6,760.00"},
                               {"2005", "-6,760.00", "365", "-1,800.00", "-5,040.00", "-4,960.00"},
                               {"2006", "-4,960.00", "365", "-1,800.00", "-6,840.00", "-3,160.00"},
                               {"2007", "-3,160.00", "365", "-1,800.00", "-8,640.00", "-1,360.00"},
                               {"2008", "-1,360.00", "74", "-360.00", "-9,000.00", "-1,000.00"}}},
                    RulesCase{"ResidualRoundedAsTheValueIs",
                              "01/01/2003",
                              "100",
                              "3",
                              "31/12",
                              "days",
                              " 10.005 ",
                              "",
                              {{"2003", "100.00", "365", "30.00", "30.00", "70.00"},
                               {"2004", "70.00", "366", "30.00", "60.00", "40.00"},
                               {"2005", "40.00", "365", "29.99", "89.99", "10.01"},
                               {"2006", "10.01", "0", ".00", "89.99", "10.01"}}},
                    RulesCase{"ResidualCapsTheLastFullYear",
                              "01/01/2003",
                              "1.45",
                              "2",
                              "31/12",
                              "days",
                              "1",
                              "",
                              {{"2003", "1.45", "365", ".23", ".23", "1.22"},
                               {"2004", "1.22", "366", ".22", ".45", "1.00"},
                               {"2005", "1.00", "0", ".00", ".45", "1.00"}}},
                    RulesCase{"MonthsBoughtOnFirstOfMonth",
                              "01/03/2003",
                              "12000",
                              "3",
                              "31/12",
                              "months",
                              "",
                              "",
                              {{"2003", "12,000.00", "306", "3,333.33", "3,333.33", "8,666.67"},
                               {"2004", "8,666.67", "366", "4,000.00", "7,333.33", "4,666.67"},
                               {"2005", "4,666.67", "365", "4,000.00", "11,333.33", "666.67"},
                               {"2006", "666.67", "59", "666.67", "12,000.00", ".00"}}},
                    RulesCase{"MonthsBoughtOnLastDayOfYear",
                              "31/12/2003",
                              "12000",
                              "3",
                              "31/12",
                              "months",
                              "",
                              "",
                              {{"2003", "12,000.00", "1", "333.33", "333.33", "11,666.67"},
                               {"2004", "11,666.67", "366", "4,000.00", "4,333.33", "7,666.67"},
                               {"2005", "7,666.67", "365", "4,000.00", "8,333.33", "3,666.67"},
                               {"2006", "3,666.67", "364", "3,666.67", "12,000.00", ".00"}}},
                    RulesCase{"MonthsYearEnd3103",
                              "31/03/2003",
                              "12000",
                              "2",
                              "31/03",
                              "months",
                              "",
                              "",
                              {{"2003", "12,000.00", "1", "500.00", "500.00", "11,500.00"},
                               {"2004", "11,500.00", "366", "6,000.00", "6,500.00", "5,500.00"},
                               {"2005", "5,500.00", "364", "5,500.00", "12,000.00", ".00"}}},
                    RulesCase{"HalfLifeOfOne",
                              "15/03/2003",
                              "10000",
                              "1",
                              "31/12",
                              "half",
                              "",
                              "",
                              {{"2003", "10,000.00", "292", "5,000.00", "5,000.00", "5,000.00"},
                               {"2004", "5,000.00", "74", "5,000.00", "10,000.00", ".00"}}},
                    RulesCase{"FullLifeOfOne",
                              "15/03/2003",
                              "10000",
                              "1",
                              "31/12",
                              "full",
                              "",
                              "",
                              {{"2003", "10,000.00", "292", "10,000.00", "10,000.00", ".00"},
                               {"2004", ".00", "74", ".00", "10,000.00", ".00"}}},
                    RulesCase{"HalfWithResidual",
                              "01/07/2003",
                              "10000",
                              "4",
                              "31/12",
                              "half",
                              "2000",
                              "",
                              {{"2003", "10,000.00", "184", "1,000.00", "1,000.00", "9,000.00"},
                               {"2004", "9,000.00", "366", "2,000.00", "3,000.00", "7,000.00"},
                               {"2005", "7,000.00", "365", "2,000.00", "5,000.00", "5,000.00"},
                               {"2006", "5,000.00", "365", "2,000.00", "7,000.00", "3,000.00"},
                               {"2007", "3,000.00", "181", "1,000.00", "8,000.00", "2,000.00"}}},
                    RulesCase{"DisposalOnThePurchaseDate",
                              "15/03/2003",
                              "10000",
                              "5",
                              "31/12",
                              "days",
                              "",
                              "15/03/2003",
                              {{"2003", "10,000.00", "0", ".00", ".00", "10,000.00"}}},
                    RulesCase{"DisposalInTheFirstFiscalYear",
                              "15/03/2003",
                              "10000",
                              "5",
                              "31/12",
                              "days",
                              "",
                              "30/09/2003",
                              {{"2003", "10,000.00", "199", "1,090.41", "1,090.41", "8,909.59"}}},
                    RulesCase{"DisposalInAMiddleYear",
                              "15/03/2003",
                              "10000",
                              "5",
                              "31/12",
                              "days",
                              "",
                              "30/04/2006",
                              {{"2003", "10,000.00", "292", "1,600.00", "1,600.00", "8,400.00"},
                               {"2004", "8,400.00", "366", "2,000.00", "3,600.00", "6,400.00"},
                               {"2005", "6,400.00", "365", "2,000.00", "5,600.00", "4,400.00"},
                               {"2006", "4,400.00", "119", "652.05", "6,252.05", "3,747.95"}}},
                    RulesCase{"DisposalOnTheDayBeforeTheAnniversary",
                              "15/03/2003",
                              "10000",
                              "5",
                              "31/12",
                              "days",
                              "",
                              "14/03/2008",
                              {{"2003", "10,000.00", "292", "1,600.00", "1,600.00", "8,400.00"},
                               {"2004", "8,400.00", "366", "2,000.00", "3,600.00", "6,400.00"},
                               {"2005", "6,400.00", "365", "2,000.00", "5,600.00", "4,400.00"},
                               {"2006", "4,400.00", "365", "2,000.00", "7,600.00", "2,400.00"},
                               {"2007", "2,400.00", "365", "2,000.00", "9,600.00", "400.00"},
                               {"2008", "400.00", "73", "398.91", "9,998.91", "1.09"}}},
                    RulesCase{"DisposalOnTheAnniversaryChangesNoRow",
                              "15/03/2003",
                              "10000",
                              "5",
                              "31/12",
                              "days",
                              "",
                              "15/03/2008",
                              {{"2003", "10,000.00", "292", "1,600.00", "1,600.00", "8,400.00"},
                               {"2004", "8,400.00", "366", "2,000.00", "3,600.00", "6,400.00"},
                               {"2005", "6,400.00", "365", "2,000.00", "5,600.00", "4,400.00"},
                               {"2006", "4,400.00", "365", "2,000.00", "7,600.00", "2,400.00"},
                               {"2007", "2,400.00", "365", "2,000.00", "9,600.00", "400.00"},
                               {"2008", "400.00", "74", "400.00", "10,000.00", ".00"}}},
                    RulesCase{"DisposalAfterTheAnniversaryChangesNoRow",
                              "15/03/2003",
                              "10000",
                              "5",
                              "31/12",
                              "days",
                              "",
                              "01/01/2020",
                              {{"2003", "10,000.00", "292", "1,600.00", "1,600.00", "8,400.00"},
                               {"2004", "8,400.00", "366", "2,000.00", "3,600.00", "6,400.00"},
                               {"2005", "6,400.00", "365", "2,000.00", "5,600.00", "4,400.00"},
                               {"2006", "4,400.00", "365", "2,000.00", "7,600.00", "2,400.00"},
                               {"2007", "2,400.00", "365", "2,000.00", "9,600.00", "400.00"},
                               {"2008", "400.00", "74", "400.00", "10,000.00", ".00"}}},
                    RulesCase{"DisposalCapped",
                              "01/01/2003",
                              "0.45",
                              "2",
                              "31/12",
                              "days",
                              "",
                              "31/12/2004",
                              {{"2003", ".45", "365", ".23", ".23", ".22"},
                               {"2004", ".22", "365", ".22", ".45", ".00"}}},
                    RulesCase{"DisposalByMonthsInTheFirstYear",
                              "15/03/2003",
                              "12000",
                              "5",
                              "31/12",
                              "months",
                              "",
                              "20/07/2003",
                              {{"2003", "12,000.00", "127", "800.00", "800.00", "11,200.00"}}},
                    RulesCase{"DisposalByMonthsInAMiddleYear",
                              "15/03/2003",
                              "12000",
                              "5",
                              "31/12",
                              "months",
                              "",
                              "20/07/2005",
                              {{"2003", "12,000.00", "292", "2,000.00", "2,000.00", "10,000.00"},
                               {"2004", "10,000.00", "366", "2,400.00", "4,400.00", "7,600.00"},
                               {"2005", "7,600.00", "200", "1,200.00", "5,600.00", "6,400.00"}}},
                    RulesCase{"DisposalHalfInTheFirstYear",
                              "15/03/2003",
                              "10000",
                              "5",
                              "31/12",
                              "half",
                              "",
                              "20/07/2003",
                              {{"2003", "10,000.00", "127", ".00", ".00", "10,000.00"}}},
                    RulesCase{"DisposalHalfInAMiddleYear",
                              "15/03/2003",
                              "10000",
                              "5",
                              "31/12",
                              "half",
                              "",
                              "20/07/2005",
                              {{"2003", "10,000.00", "292", "1,000.00", "1,000.00", "9,000.00"},
                               {"2004", "9,000.00", "366", "2,000.00", "3,000.00", "7,000.00"},
                               {"2005", "7,000.00", "200", "1,000.00", "4,000.00", "6,000.00"}}},
                    RulesCase{"DisposalFullInAMiddleYear",
                              "15/03/2003",
                              "10000",
                              "5",
                              "31/12",
                              "full",
                              "",
                              "20/07/2005",
                              {{"2003", "10,000.00", "292", "2,000.00", "2,000.00", "8,000.00"},
                               {"2004", "8,000.00", "366", "2,000.00", "4,000.00", "6,000.00"},
                               {"2005", "6,000.00", "200", ".00", "4,000.00", "6,000.00"}}},
                    RulesCase{"YearEnd3006MonthsResidualDisposal",
                              "10/10/2003",
                              "50000",
                              "4",
                              "30/06",
                              "months",
                              "5000",
                              "15/02/2006",
                              {{"2004", "50,000.00", "265", "8,437.50", "8,437.50", "41,562.50"},
                               {"2005", "41,562.50", "365", "11,250.00", "19,687.50", "30,312.50"},
                               {"2006", "30,312.50", "229", "6,562.50", "26,250.00", "23,750.00"}}},
                    RulesCase{
                        "YearEnd3103HalfNegativeResidualDisposal",
                        "29/02/2004",
                        "-8000",
                        "3",
                        "31/03",
                        "half",
                        "-800",
                        "31/03/2006",
                        {{"2004", "-8,000.00", "32", "-1,200.00", "-1,200.00", "-6,800.00"},
                         {"2005", "-6,800.00", "365", "-2,400.00", "-3,600.00", "-4,400.00"},
                         {"2006", "-4,400.00", "364", "-1,200.00", "-4,800.00", "-3,200.00"}}},
                    RulesCase{"YearEnd3103FullResidual",
                              "01/04/2003",
                              "7000",
                              "2",
                              "31/03",
                              "full",
                              "700",
                              "",
                              {{"2004", "7,000.00", "366", "3,150.00", "3,150.00", "3,850.00"},
                               {"2005", "3,850.00", "365", "3,150.00", "6,300.00", "700.00"},
                               {"2006", "700.00", "0", ".00", "6,300.00", "700.00"}}}),
    [](const testing::TestParamInfo<RulesCase>& info) { return info.param.name; });

TEST(CalculationRules, DefaultRulesAreTodaysSchedule) {
  // The cases cover an ordinary purchase, a negative value bought on 29 February, a half cent in a
  // first year of one day, and the longest schedule that fits: from the year 100 a life of 9899
  // ends in 9999.
  for (const auto& [date, value, life] :
       std::vector<std::array<std::string, 3>>{{"15/03/2003", "10000", "5"},
                                               {"29/02/2004", "-1,000.45", "4"},
                                               {"31/12/2004", "5.49", "1"},
                                               {"01/01/0100", "1234567.89", "9899"}}) {
    FixedInputs inputs(date, value, life);
    MemoryList today;
    MemoryList ruled;
    CalculateSchedule(inputs, today);
    // Calling with default rules must match the call without rules in every cell, so the two ways
    // of calling cannot drift apart.
    CalculateSchedule(inputs, ruled, CalculationRules());
    EXPECT_EQ(RowsOf(today), RowsOf(ruled));
    // With the rules given at their defaults, as texts, the same.
    MemoryList spelled;
    CalculateSchedule(inputs, spelled, Rules("31/12", "days", "  ", ""));
    EXPECT_EQ(RowsOf(today), RowsOf(spelled));
  }
}

TEST(CalculationRules, ZeroResidualIsTheDefaultsSchedule) {
  FixedInputs inputs("15/03/2003", "10000", "5");
  MemoryList today;
  MemoryList zero;
  CalculateSchedule(inputs, today);
  // These rules are not the default ones, as IsDefault is false for a residual of "0", yet taking
  // nothing off the value must leave every row unchanged.
  CalculateSchedule(inputs, zero, Rules("31/12", "days", "0.00"));
  EXPECT_EQ(RowsOf(today), RowsOf(zero));
}

// The asset's own texts are read after the three fields: every error of theirs comes first, and
// an error of the residual or the disposal date writes no row.
struct RulesFailingCase {
  std::string name;
  std::string date;
  std::string value;
  std::string life;
  std::string residual;
  std::string disposal;
  ErrorKind kind;
  // There is no count of rows left here, unlike in the failing cases without rules, since each of
  // these errors has to leave the list empty.
  std::string message;
};

class RulesFailingRun : public testing::TestWithParam<RulesFailingCase> {};

TEST_P(RulesFailingRun, RaisesItsKindBeforeAnyRow) {
  const auto& c = GetParam();
  FixedInputs inputs(c.date, c.value, c.life);
  MemoryList list;
  // A row from an earlier schedule, so that the count of 0 at the end proves that the list was
  // cleared and does not just show that it started empty.
  list.Add(1999);
  ExpectError(
      [&] { CalculateSchedule(inputs, list, Rules("31/03", "months", c.residual, c.disposal)); },
      c.kind, c.message);
  EXPECT_EQ(list.Count(), 0);
}

// The residual is compared by size, so -12000 is too large for -10000, and with a value of zero
// even .01 is refused. A residual of the other sign has its own message. One equal to the value is
// allowed, as is a disposal on the purchase date; both appear among the schedules above. The cases
// that end in "First", and ResidualBeforeDisposal, hold more than one bad text and fix which is
// reported: value, date and life first, with the checks on the life, then the residual, then the
// disposal date.
INSTANTIATE_TEST_SUITE_P(
    Errors, RulesFailingRun,
    testing::Values(
        RulesFailingCase{"ResidualNotANumber", "15/03/2003", "10000", "5", "12a", "",
                         ErrorKind::Conversion, "Residual: \"12a\" is not a number"},
        RulesFailingCase{"ResidualTooLarge", "15/03/2003", "10000", "5", "100,000,000,000,000", "",
                         ErrorKind::Overflow,
                         "Residual: \"100,000,000,000,000\" is too large; the largest amount is "
                         "99,999,999,999,999.99"},
        RulesFailingCase{"ResidualLargerThanTheValue", "15/03/2003", "10000", "5", "10000.01", "",
                         ErrorKind::Conversion,
                         "Residual: \"10000.01\" is larger in size than the value 10,000.00"},
        RulesFailingCase{"NegativeResidualLargerThanTheValue", "15/03/2003", "-10000", "5",
                         "-12000", "", ErrorKind::Conversion,
                         "Residual: \"-12000\" is larger in size than the value -10,000.00"},
        RulesFailingCase{"ResidualOfTheOtherSign", "15/03/2003", "-10000", "5", "1000", "",
                         ErrorKind::Conversion,
                         "Residual: \"1000\" is of the opposite sign to the value -10,000.00"},
        RulesFailingCase{"ResidualOfAZeroValue", "15/03/2003", "0", "5", ".01", "",
                         ErrorKind::Conversion,
                         "Residual: \".01\" is larger in size than the value .00"},
        RulesFailingCase{"DisposalNotADate", "15/03/2003", "10000", "5", "", "31/02/2004",
                         ErrorKind::Conversion,
                         "Disposal Date: \"31/02/2004\" is not a date (dd/mm/yyyy)"},
        RulesFailingCase{"DisposalShortYear", "15/03/2003", "10000", "5", "", "1/1/04",
                         ErrorKind::Conversion,
                         "Disposal Date: \"1/1/04\" has a short year; type the year in full "
                         "(dd/mm/yyyy)"},
        RulesFailingCase{"DisposalBeforeThePurchase", "15/03/2003", "10000", "5", "", "14/03/2003",
                         ErrorKind::Conversion,
                         "Disposal Date: \"14/03/2003\" is before the purchase date 15/03/2003"},
        RulesFailingCase{"ResidualBeforeDisposal", "15/03/2003", "10000", "5", "x", "x",
                         ErrorKind::Conversion, "Residual: \"x\" is not a number"},
        RulesFailingCase{"ValueFirst", "15/03/2003", "12a", "5", "x", "x", ErrorKind::Conversion,
                         "Value: \"12a\" is not a number"},
        RulesFailingCase{"PurchaseDateFirst", "31/02/2003", "10000", "5", "x", "x",
                         ErrorKind::Conversion,
                         "Purchase Date: \"31/02/2003\" is not a date (dd/mm/yyyy)"},
        RulesFailingCase{"LifeFirst", "15/03/2003", "10000", "five", "x", "x",
                         ErrorKind::Conversion, "LifeTime(Year): \"five\" is not a number"},
        RulesFailingCase{"DivisionByZeroFirst", "15/03/2003", "10000", "0", "x", "x",
                         ErrorKind::FloatingPoint,
                         "Value \"10000\" divided by LifeTime(Year) \"0\": division by zero"},
        RulesFailingCase{"LifeOverflowFirst", "15/03/2003", "10000", "32767", "x", "x",
                         ErrorKind::Overflow,
                         "LifeTime(Year) \"32767\" plus 1 is outside the range -32768 to 32767"}),
    [](const testing::TestParamInfo<RulesFailingCase>& info) { return info.param.name; });

TEST(CalculationRules, FiscalYearPastYear9999FailsAsToday) {
  // With 31/03, a purchase after March 9999 falls in the fiscal year 10000: no row.
  FixedInputs late("15/05/9999", "10000", "5");
  MemoryList list;
  ExpectError([&] { CalculateSchedule(late, list, Rules("31/03", "days")); }, ErrorKind::Conversion,
              "LifeTime(Year): \"5\" from Purchase Date \"15/05/9999\" runs past the year 9999");
  EXPECT_EQ(list.Count(), 0);
  // A purchase in its first quarter still has its row in 9999.
  FixedInputs early("15/03/9999", "10000", "5");
  // The second run reuses the list. Its first row is in 9999 and is kept, and the error comes when
  // the next year is due. From 15 to 31 March is 17 days, and 2,000 x 17 / 365 is 93.15.
  EXPECT_THROW(CalculateSchedule(early, list, Rules("31/03", "days")), ConversionError);
  // Stops the test here if the row is missing, since the next line asks the list for position 1.
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Cells(1), (RowCells{"9999", "10,000.00", "17", "93.15", "93.15", "9,906.85"}));
}

TEST(CalculationRules, DisposalBeforeYear9999EndsTheScheduleThere) {
  FixedInputs inputs("15/03/9998", "10000", "5");
  MemoryList list;
  // Without a disposal this same asset fails after its row for 9999, as its life runs to 10003.
  // The disposal ends the schedule first, so there is no error: the year limit applies to rows
  // that are actually needed, not to the full life.
  CalculateSchedule(inputs, list, Rules("31/12", "days", "", "01/06/9999"));
  ASSERT_EQ(list.Count(), 2);
  // From 1 January to 31 May is 151 days, as 1 June, the day of disposal, is not counted. 2,000 x
  // 151 / 365 is 827.397, so the charge is 827.40.
  EXPECT_EQ(list.Cells(2), (RowCells{"9999", "8,400.00", "151", "827.40", "2,427.40", "7,572.60"}));
}

// The rules read nothing more of the fields than today's run does.
TEST(CalculationRules, ReadTheFieldsAsTodaysRunDoes) {
  // The reads of a run without rules are the yardstick. Each run below gets its own
  // RecordingFields, so that the logs do not mix, while the list can be shared because every run
  // clears it.
  RecordingFields today("3");
  MemoryList list;
  CalculateSchedule(today, list);
  // The three sets differ in year end, convention and residual. The disposal in 2020 comes after
  // the asset's life has ended, so it cuts nothing off and the full sequence of reads is still
  // expected.
  for (const auto& rules : {Rules("30/06", "months", "1000"), Rules("31/03", "half"),
                            Rules("31/01", "full", "10000", "01/06/2020")}) {
    RecordingFields ruled("3");
    CalculateSchedule(ruled, list, rules);
    // The residual and the disposal date arrive with the rules, not through the fields, so they
    // must not add a read or change the order.
    EXPECT_EQ(ruled.reads, today.reads);
  }
  // A schedule that a disposal ends early reads as today's run does up to its last row.
  RecordingFields disposed("3");
  CalculateSchedule(disposed, list, Rules("31/12", "days", "", "01/06/2005"));
  // The last two reads of a full run belong to its last row: the life, to tell which kind of row
  // it is, and the date, for the anniversary. A disposal in 2005 ends the schedule one row
  // earlier, so just these two are missing and everything before them must be the same.
  EXPECT_EQ(disposed.reads, std::vector<std::string>(today.reads.begin(), today.reads.end() - 2));
}

TEST(CalculationRules, RandomSchedulesUnderRandomRulesAddUp) {
  // A fixed seed, so that a failure can be repeated. Describe is added to each message because the
  // asset drawn cannot be seen from the run number alone.
  RandomAssets assets(20040229);
  int complete = 0;
  int disposed = 0;
  for (int run = 0; run < 4000; ++run) {
    const RandomAsset asset = assets.Next(run);
    FixedInputs inputs(asset.date, asset.value, std::to_string(asset.life));
    MemoryList list;
    try {
      CalculateSchedule(inputs, list, asset.rules);
    } catch (const ScheduleError& error) {
      // The drawn assets are meant to be valid, so passing the year 9999 is the one error
      // accepted. A residual or disposal date that the calculation refuses would fail the test
      // here.
      EXPECT_NE(std::string(error.what()).find("runs past the year 9999"), std::string::npos)
          << error.what() << " for " << asset.Describe();
      continue;
    }
    const ScheduleExpectation expected = asset.Expectation();
    if (!expected.disposed) {
      // The count of life + 1 rows holds only for an asset that keeps its full life. A disposal
      // may end the schedule earlier, so for those assets the check of the rows is left to
      // BrokenRule.
      EXPECT_EQ(list.Count(), asset.life + 1) << asset.Describe();
    } else {
      ++disposed;
    }
    // There are no hand-worked rows for random assets, so this check carries the test. It compares
    // the finished list with what was derived from the asset and its rules, and the result is
    // empty when nothing is broken.
    EXPECT_EQ(BrokenRule(list, expected), "") << asset.Describe();
    ++complete;
  }
  // Both minimums keep the test from passing while doing little: most of the 4000 runs have to
  // finish, and enough of those have to end by disposal for that branch to be tried under many
  // different rules. Runs that stopped with an error count towards neither.
  EXPECT_GT(complete, 3700);
  EXPECT_GT(disposed, 1000);
}

}  // namespace
}  // namespace depreciation
