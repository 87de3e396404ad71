// SPDX-License-Identifier: GPL-3.0-or-later
// The register form of the built program: each asset as its single run works it out, malformed
// files, and one year's rows with their totals.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "csv/csv_text.h"
#include "program_run.h"
#include "schedule/errors.h"

namespace {

using depreciation::testing::ProgramRun;
using depreciation::testing::RunProgram;

// Compares the register form of the program with expectations made in two ways. For the large
// mixed registers, ExpectRegister runs the program once for each asset through FromSingleRun,
// turns that output or message into the register's wording, and joins the results in the assets'
// order; the register run must then match to the byte. MixedAssets supplies the assets from a
// fixed seed, good and bad together. The tests of malformed files and of one year instead compare
// with text written out here, since a single run has no file layout and no totals.
constexpr const char* kHeadingLine = "Asset,Year,B/F,Day,Depreciation,Accumulate,C/F\n";

// The fields are texts, not dates or numbers, because many of them are meant to be wrong and must
// reach the program exactly as written. The empty defaults let an asset be made from its first
// four fields, as WorkedRows does.
struct Asset {
  std::string name;
  std::string date;
  std::string value;
  std::string life;
  std::string residual{};  // the Residual and Disposal Date columns, where the register has them
  std::string disposal{};
};

// Uses the program's own quoting and returns the field as a value, so that it can stand in a
// longer expression. The same function writes the records of the input and the names in the
// expected rows.
std::string CsvField(const std::string& text) {
  std::string field;
  depreciation::AppendCsvField(field, text);
  return field;
}

// What the register should write for `asset` on line `line` of register `file`: the single
// run's CSV rows with the asset's name in front, or its error message with the place in front.
struct Expected {
  // One of the two is filled: `rows` after a single run with status 0, `error` after any other.
  // ExpectRegister takes an empty `error` as success.
  std::string rows;
  std::string error;
};

// A single run's message as a register headed "Life" tells it: the column by its heading, and a
// life of 0 as one that cannot be depreciated.
std::string InRegisterTerms(std::string message, const std::string& life) {
  // The single run's message is dropped altogether here, as the register words this failure
  // differently; only the text of the life is carried over, quoted.
  if (message.find("division by zero") != std::string::npos) {
    return "floating-point error: Life: " + depreciation::Quoted(life) +
           ": a life of 0 years cannot be depreciated; Life \"none\" is for an asset never "
           "depreciated\n";
  }
  // 14 is the length of "LifeTime(Year)". Each replacement shortens the message, so the loop ends,
  // and the search can go on from the same place.
  for (std::size_t at = message.find("LifeTime(Year)"); at != std::string::npos;
       at = message.find("LifeTime(Year)", at)) {
    message.replace(at, 14, "Life");
  }
  return message;
}

// `rules`: the register's rules, given to the single run too, which is given the asset's
// residual and disposal texts as well when `ruleColumns`.
Expected FromSingleRun(const Asset& asset, const std::string& file, long line,
                       const std::vector<std::string>& rules = {}, bool ruleColumns = false) {
  std::vector<std::string> arguments = {"--date", asset.date, "--value",  asset.value,
                                        "--life", asset.life, "--format", "csv"};
  arguments.insert(arguments.end(), rules.begin(), rules.end());
  // Both options are given even when the text is empty, since in the register the columns are
  // there for every asset, filled or not.
  if (ruleColumns) {
    arguments.push_back("--residual=" + asset.residual);
    arguments.push_back("--disposal=" + asset.disposal);
  }
  const ProgramRun single = RunProgram(arguments);
  Expected expected;
  if (single.status != 0) {
    const std::string prefix = "depreciation-schedule: ";
    EXPECT_EQ(single.err.rfind(prefix, 0), 0u) << single.err;
    expected.error = prefix + file + ":" + std::to_string(line) + ": asset " +
                     depreciation::Quoted(asset.name) + ": " +
                     InRegisterTerms(single.err.substr(prefix.size()), asset.life);
    // A register's reader may have meant a decimal comma, which the register's option reads.
    const std::string decimalComma = "Value: \"16,00\" is not a number\n";
    // Among the values of MixedAssets, "16,00" is the one with a decimal comma, so one fixed hint
    // is enough. It goes in at size() - 1, in front of the closing line break.
    if (expected.error.ends_with(decimalComma)) {
      expected.error.insert(expected.error.size() - 1, " (with --decimal-comma it reads as 16.00)");
    }
    return expected;
  }
  const std::string& out = single.out;
  // Starts behind the first line break, which leaves out the single run's heading line. Each
  // further line is copied with its own line break, hence end + 1, after the asset's name and a
  // comma.
  for (std::size_t start = out.find('\n') + 1; start < out.size();) {
    const std::size_t end = out.find('\n', start);
    expected.rows += CsvField(asset.name) + "," + out.substr(start, end + 1 - start);
    start = end + 1;
  }
  return expected;
}

// The seed is fixed, so every call within one build returns the same 300 assets. The standard does
// not fix how distributions turn random numbers into choices, so another library may give another
// mix; the expectations follow it, as they come from running the program on these assets.
std::vector<Asset> MixedAssets() {
  std::mt19937 random(20261218);
  // `choices` must not be empty, as size() - 1 would wrap round to a huge index.
  auto pick = [&random](const std::vector<std::string>& choices) {
    return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
  };
  // These names need quoting, span two lines, go beyond ASCII or have blanks at their edges. The
  // asset's number is added to each, which keeps them distinct and means that none is left empty.
  const std::vector<std::string> names = {
      "Car", "Van, blue", "Desk \"oak\"", "Lathe\nline two", "Gabelstapler Müller", "", " pad "};
  // Some of these are real dates in unusual dress and some are no dates at all, such as
  // 31/02/2003. Nothing here says which; the single run decides.
  const std::vector<std::string> odd = {"29/02/2004", "31/12/1999", "1.1.2000",   "15-03-2003",
                                        "01/01/0100", "15/03/9998", "31/02/2003", "15/03/03",
                                        "",           "x",          "1/13/2000",  "15/03/2003 "};
  const std::vector<std::string> values = {
      "10000", "1,600.00",         ".91", "-400", "0", "12a", "", "1234567.89", "16,00",
      " 250 ", "99999999999999.99"};
  const std::vector<std::string> lives = {"1", "5", "7", "40", "0", "", "2.5", "-1", "x", "100"};
  std::vector<Asset> assets;
  for (int i = 0; i < 300; ++i) {
    // Stopping at 28 keeps the day valid in every month, so an ordinary date fails only if it is
    // drawn from the odd ones.
    std::uniform_int_distribution<int> day(1, 28);
    std::uniform_int_distribution<int> month(1, 12);
    std::uniform_int_distribution<int> year(1990, 2030);
    std::uniform_int_distribution<int> kind(0, 9);
    Asset asset;
    asset.name = pick(names) + " " + std::to_string(i);
    // One asset in ten gets an odd date. The others have no leading zeros, as in 5/3/1999.
    asset.date = kind(random) == 0
                     ? pick(odd)
                     : std::to_string(day(random)) + "/" + std::to_string(month(random)) + "/" +
                           std::to_string(year(random));
    // Three in ten values come from the list. The others have two decimals ending in 5: 1234 and a
    // drawn 7 give 1234.75.
    asset.value =
        kind(random) < 3
            ? pick(values)
            : std::to_string(std::uniform_int_distribution<int>(1, 1'000'000'000)(random)) + "." +
                  std::to_string(kind(random)) + "5";
    // Two in ten lives come from the list, the others are 1 to 40 years.
    asset.life = kind(random) < 2
                     ? pick(lives)
                     : std::to_string(std::uniform_int_distribution<int>(1, 40)(random));
    assets.push_back(asset);
  }
  return assets;
}

// A register of `assets` (its heading line `headings`, each asset's record made by `record`) and
// what the program should write for it: each asset's single run, given `rules` (and its own
// residual and disposal where `ruleColumns`), after its name or its place, then the summary.
struct ExpectedRegister {
  // The tests unpack this by position as file, rows, errors and failed, so the order of the
  // members matters. `rows` begins with the heading line because it is compared with the whole of
  // standard output.
  std::string file;
  std::string rows = kHeadingLine;
  std::string errors;
  std::size_t failed = 0;
};

// `record` must write its fields in the order of `headings`, since nothing here checks one against
// the other. With `ruleColumns` the headings need the residual and disposal columns too, or the
// single runs would be told more than the register.
template <typename Record>
ExpectedRegister ExpectRegister(const std::vector<Asset>& assets, const std::string& headings,
                                Record&& record, const std::vector<std::string>& rules = {},
                                bool ruleColumns = false) {
  ExpectedRegister expected;
  expected.file = headings;
  long line = 2;
  for (const Asset& asset : assets) {
    expected.file += record(asset);
    // The file is "-" because the tests give the register on standard input.
    const Expected single = FromSingleRun(asset, "-", line, rules, ruleColumns);
    expected.rows += single.rows;
    expected.errors += single.error;
    if (!single.error.empty()) ++expected.failed;
    for (const std::string* text : {&asset.value, &asset.name, &asset.date, &asset.life}) {
      line += static_cast<long>(std::count(text->begin(), text->end(), '\n'));
    }
    ++line;
  }
  // The summary is added even for 0 failures, where the program writes none, so the result is
  // right only for a register with a failed asset. Both tests make sure of that before they
  // compare.
  expected.errors += "depreciation-schedule: " + std::to_string(expected.failed) + " of " +
                     std::to_string(assets.size()) + " assets failed\n";
  return expected;
}

// Also shows that the number of jobs does not change the order of rows or messages. The columns
// are in an unusual order, with a Notes column that the program has no use for.
TEST(RegisterProgram, EachAssetAsItsSingleRun) {
  const std::vector<Asset> assets = MixedAssets();
  const auto [file, rows, errors, failed] =
      ExpectRegister(assets, "Value,Asset,Notes,Purchase Date,Life\n", [](const Asset& asset) {
        return CsvField(asset.value) + "," + CsvField(asset.name) + ",note," +
               CsvField(asset.date) + "," + CsvField(asset.life) + "\n";
      });
  // With 300 assets, more than 10 and fewer than 150 must fail. Outside that range the register
  // would hardly test one of the two, messages or rows.
  ASSERT_GT(failed, 10u);
  ASSERT_LT(failed, assets.size() / 2);

  // One job, a few, and 16 must give the same bytes on both streams, however the assets are shared
  // out.
  for (const char* jobs : {"1", "3", "16"}) {
    const ProgramRun run = RunProgram({"register", "-", "--format", "csv", "--jobs", jobs}, file);
    EXPECT_EQ(run.status, 1) << jobs;
    EXPECT_EQ(run.out, rows) << jobs;
    EXPECT_EQ(run.err, errors) << jobs;
  }
}

// The same assets with residual values and disposal dates, the right ones and wrong ones, under a
// year end and first-year convention of the register's.
TEST(RegisterProgram, EachAssetAsItsSingleRunUnderTheRules) {
  std::vector<Asset> assets = MixedAssets();
  // A generator of its own, so these draws do not disturb the assets, which stay those of the test
  // above.
  std::mt19937 random(20261219);
  const auto pick = [&random](const std::vector<std::string>& choices) {
    return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
  };
  // The empty text is listed three times to make assets without a residual more frequent.
  const std::vector<std::string> residuals = {
      "", "", "", " ", "0", "100", "1,000.00", "-50", ".01", "12a", "100000000000000"};
  for (Asset& asset : assets) {
    asset.residual = pick(residuals);
    // One asset in six has its value's text as its residual, the limit at which nothing is left to
    // depreciate. Where the value is malformed, the residual is malformed too.
    if (std::uniform_int_distribution<int>(0, 5)(random) == 0) asset.residual = asset.value;
    // A day after the purchase, within the life or past it, or a text that is no such date.
    const int kind = std::uniform_int_distribution<int>(0, 9)(random);
    // The year is read only if exactly four characters follow the last slash: in 5/3/1999 the size
    // is 8 and the slash at 3, a difference of 5. Without this, a date such as "x" would reach
    // std::stoi, which throws when there is no number.
    const std::size_t slash = asset.date.rfind('/');
    if (kind < 3 && slash != std::string::npos && asset.date.size() - slash == 5) {
      // A purchase in 1999 gives a disposal year from 1999 to 2011. With lives of up to 40 years,
      // many disposals fall before the life has run out.
      const int year = std::stoi(asset.date.substr(slash + 1)) +
                       std::uniform_int_distribution<int>(0, 12)(random);
      asset.disposal = "28/" + std::to_string(std::uniform_int_distribution<int>(1, 12)(random)) +
                       "/" + std::to_string(year);
    } else if (kind == 3) {
      // One asset in ten gets a disposal that is no date or, with 01/01/1980, one earlier than all
      // ordinary purchases, which begin in 1990.
      asset.disposal = pick({"x", "01/01/1980", "31/02/2010", "15/03/03"});
    }
  }
  // The two sets also cover both ways of writing an option, with its value as the next argument
  // and after an equals sign. They go unchanged to the single runs and to the register.
  for (const std::vector<std::string>& rules :
       {std::vector<std::string>{"--year-end", "30/06", "--first-year", "months"},
        std::vector<std::string>{"--year-end=31/03", "--first-year=half"}}) {
    const auto [file, rows, errors, failed] = ExpectRegister(
        assets, "Value,Asset,Disposal Date,Purchase Date,Life,Residual\n",
        [](const Asset& asset) {
          // The fields follow the heading line given just above; a change to one needs the same
          // change to the other.
          return CsvField(asset.value) + "," + CsvField(asset.name) + "," +
                 CsvField(asset.disposal) + "," + CsvField(asset.date) + "," +
                 CsvField(asset.life) + "," + CsvField(asset.residual) + "\n";
        },
        rules, true);
    // The bound is higher than in the test above because wrong residuals and disposals add
    // failures of their own.
    ASSERT_GT(failed, 30u);
    ASSERT_LT(failed, assets.size() / 2);
    std::vector<std::string> arguments = {"register", "-", "--format", "csv", "--jobs", "3"};
    arguments.insert(arguments.end(), rules.begin(), rules.end());
    const ProgramRun run = RunProgram(arguments, file);
    EXPECT_EQ(run.status, 1) << rules[0];
    EXPECT_EQ(run.out, rows) << rules[0];
    EXPECT_EQ(run.err, errors) << rules[0];
  }
}

// The rows a well-formed asset named `name` bought on 15/03/2003 for 10000 over one year gets.
std::string WorkedRows(const std::string& name) {
  // The place is never used, as it appears only in messages and this asset is well formed. Were
  // its run to fail, the result would be an empty string and the comparison with the register
  // would show it.
  return FromSingleRun({name, "15/03/2003", "10000", "1"}, "-", 0).rows;
}

// A fault in a record costs that record, and the others are still worked out. A fault in the
// headings stops the run with status 2, since without them no column can be told.
TEST(RegisterProgram, MalformedFiles) {
  using depreciation::Quoted;
  const std::string headings = "Asset,Purchase Date,Value,Life\n";
  // Begins with the comma after the name, so a record is made by putting a name in front: "A" +
  // good.
  const std::string good = ",15/03/2003,10000,1\n";
  const std::string malformed = "depreciation-schedule: -:";
  const struct {
    const char* what;
    std::string input;
    int status;
    // Empty with status 2, when not even the heading line is written. For a file with headings
    // only, the status is 0 and the heading line stands alone.
    std::string out;
    std::string err;
  } cases[] = {
      {"byte-order mark and CRLF line ends",
       "\xEF\xBB\xBF"
       "Asset,Purchase Date,Value,Life\r\nA,15/03/2003,10000,1\r\nB" +
           good,
       0, kHeadingLine + WorkedRows("A") + WorkedRows("B"), ""},
      {"headings in any order and case, blanks around them, no life column: never guessed",
       " VALUE ,asset, Purchase date\n10000,A,15/03/2003\n", 2, "",
       "depreciation-schedule: -:1: no life column (a heading \"Life\", \"LifeTime(Year)\", "
       "\"Life (years)\", \"Useful Life\" or \"Useful Life (years)\"; the headings are \" VALUE "
       "\", \"asset\", \" Purchase date\"); --life YEARS gives every asset one life\n"},
      {"a quoted name with a comma and a line break, and empty lines",
       headings + "\"Van, big\nblue\"" + good + "\n\nB,15/03/2003,12a,1\n", 1,
       kHeadingLine + WorkedRows("Van, big\nblue"),
       malformed + "6: asset \"B\": conversion error: Value: \"12a\" is not a number\n" +
           "depreciation-schedule: 1 of 2 assets failed\n"},
      {"an unterminated quote runs to the end of the file, and every line it took in counts",
       headings + "A" + good + "\"B" + good + "C" + good, 1, kHeadingLine + WorkedRows("A"),
       malformed + "3: unterminated quote; lines 3 to 4 were read into one field\n"
                   "depreciation-schedule: 2 of 3 assets failed\n"},
      {"a short record and a long one",
       headings + "A,15/03/2003\nB" + good + "C,15/03/2003,10000,1,x\n", 1,
       kHeadingLine + WorkedRows("B"),
       malformed +
           "2: asset \"A\": conversion error: malformed record: 2 fields, but 4 "
           "headings\n" +
           malformed +
           "4: asset \"C\": conversion error: malformed record: 5 fields, but 4 "
           "headings\ndepreciation-schedule: 2 of 3 assets failed\n"},
      {"quotes out of place", headings + "A\"x" + good + "\"B\"x" + good + "C" + good, 1,
       kHeadingLine + WorkedRows("C"),
       malformed +
           "2: asset \"A\": conversion error: malformed record: a quote inside a field "
           "that does not begin with one\n" +
           malformed +
           "3: asset \"B\": conversion error: malformed record: a character follows "
           "the closing quote of a field\ndepreciation-schedule: 2 of 3 assets "
           "failed\n"},
      {"invalid UTF-8 in a record", headings + "A\xC3(" + good + "B" + good, 1,
       kHeadingLine + WorkedRows("B"),
       malformed + "2: asset " + Quoted("A\xC3(") +
           ": conversion error: malformed record: not valid UTF-8\n"
           "depreciation-schedule: 1 of 2 assets failed\n"},
      {"headings only", headings, 0, kHeadingLine, ""},
      {"a missing heading", "Asset,Value,Life\nA,10000,1\n", 2, "",
       "depreciation-schedule: -:1: no heading \"Purchase Date\" (the headings are Asset, "
       "Purchase Date, Value and Life)\n"},
      {"a heading given twice", "Asset,Purchase Date,Value,Life,LifeTime(Year)\n", 2, "",
       "depreciation-schedule: -:1: heading \"LifeTime(Year)\" names a column that an earlier "
       "heading names already\n"},
      {"invalid UTF-8 in a heading", "Asset,Purchase Date,Value,Lif\xFF\n", 2, "",
       "depreciation-schedule: -:1: heading " + Quoted("Lif\xFF") + " is not valid UTF-8\n"},
      {"an empty file", "", 2, "", "depreciation-schedule: -: no headings: the file is empty\n"},
  };
  for (const auto& test : cases) {
    const ProgramRun run = RunProgram({"register", "-", "--format", "csv"}, test.input);
    EXPECT_EQ(run.status, test.status) << test.what;
    EXPECT_EQ(run.out, test.out) << test.what;
    // The whole of standard error is compared, so a case with status 0 has to stay silent, without
    // a summary of failures.
    EXPECT_EQ(run.err, test.err) << test.what;
  }
  // This run gets a path and not text, so it stands outside the table. A file that cannot be
  // opened is refused as a whole, like bad headings.
  const ProgramRun unreadable = RunProgram({"register", "/nonexistent/register.csv"});
  EXPECT_EQ(unreadable.status, 2);
  EXPECT_EQ(unreadable.out, "");
  EXPECT_EQ(unreadable.err,
            "depreciation-schedule: cannot read /nonexistent/register.csv: No such file or "
            "directory\n");
}

// Worked by hand: the 2004 rows of A (the worked example), B (bought on the first day of the
// year, so its first year is a full one) and C (.91 over one year: .73 in 2003, the .18 left in
// 2004); D has no 2004 row and E fails, so neither is in the totals.
const std::string kYearRegister =
    "Asset,Purchase Date,Value,Life\n"
    "A,15/03/2003,10000,5\n"
    "B,01/01/2004,\"1,600.00\",2\n"
    "C,15/03/2003,.91,1\n"
    "D,01/06/2010,5000,3\n"
    "E,01/06/2004,12a,3\n";

// The year chooses which rows are written, not which assets are worked out: E still fails, is
// reported and sets the status to 1, though it has no row to show.
TEST(RegisterProgram, OneYearWithItsTotals) {
  const ProgramRun csv =
      RunProgram({"register", "-", "--year", "2004", "--format", "csv"}, kYearRegister);
  EXPECT_EQ(csv.status, 1);
  // The totals add up the rows above: 8,400.00 + 1,600.00 + .18 is 10,000.18, and 2,000.00 +
  // 800.00 + .18 is 2,800.18. Year and Day are not summed and stay empty. An amount with a comma
  // in it is quoted, one below 1 has no leading zero. C's 74 days are 31 in January, 29 in
  // February of a leap year and 14 in March.
  EXPECT_EQ(csv.out, std::string(kHeadingLine) +
                         "A,2004,\"8,400.00\",366,\"2,000.00\",\"3,600.00\",\"6,400.00\"\n"
                         "B,2004,\"1,600.00\",366,800.00,800.00,800.00\n"
                         "C,2004,.18,74,.18,.91,.00\n"
                         "Total,,\"10,000.18\",,\"2,800.18\",\"4,400.91\",\"7,200.00\"\n");
  EXPECT_EQ(csv.err,
            "depreciation-schedule: -:6: asset \"E\": conversion error: Value: \"12a\" is not a "
            "number\ndepreciation-schedule: 1 of 5 assets failed\n");

  // Leaves out --format, so the table is what comes by default, and gives the year after an equals
  // sign. The total's amounts count towards the column widths: 10,000.18 is the widest entry under
  // B/F.
  const ProgramRun table = RunProgram({"register", "-", "--year=2004"}, kYearRegister);
  EXPECT_EQ(table.out,
            "Asset  Year        B/F  Day  Depreciation  Accumulate       C/F\n"
            "A      2004   8,400.00  366      2,000.00    3,600.00  6,400.00\n"
            "B      2004   1,600.00  366        800.00      800.00    800.00\n"
            "C      2004        .18   74           .18         .91       .00\n"
            "Total        10,000.18           2,800.18    4,400.91  7,200.00\n");

  // In 1999 no asset had been bought, so no row is written. The total line still appears, with .00
  // in each amount column, so an empty year can be told from a run that was cut short.
  const ProgramRun none =
      RunProgram({"register", "-", "--year", "1999", "--format", "csv"}, kYearRegister);
  EXPECT_EQ(none.out, std::string(kHeadingLine) + "Total,,.00,,.00,.00,.00\n");
}

}  // namespace
