// SPDX-License-Identifier: GPL-3.0-or-later
// The register's inputs beyond comma-separated CSV: the fixture workbooks of three spreadsheet
// programs against the CSV of the same register, CSV in other locales' dialects against the
// comma form, and the inputs refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "tests/formats/zip_maker.h"

namespace {

using depreciation::testing::ProgramRun;
using depreciation::testing::ReadWholeFile;
using depreciation::testing::RunProgram;

// Feeds registers to the program through RunProgram, as workbook files, as archives built in
// memory or as CSV text, and checks the status, output and messages that come back. Some tests
// compare one run with another on the same assets, so they hold whatever the figures are; others
// compare with messages written out here. WorkbookOf and StoredOdsOf build the archives, and the
// tests then spoil them in one chosen way. Status 0 stands for a register worked out in full, 1
// for one with a failed asset or row, and 2 for an input or option refused as a whole.
const std::filesystem::path kWorkbooks = DEPRECIATION_WORKBOOKS;
// This is a plain character pointer, so it can be added to a std::string, as in kPrefix + c.err,
// but not to a literal; there it is wrapped in std::string first.
constexpr const char* kPrefix = "depreciation-schedule: ";

// The register the fixture workbooks hold, as CSV.
const std::string kRegisterCsv =
    "Asset,Purchase Date,Value,Life,Note\n"
    "Van,15/03/2003,10000,5,plain\n"
    "\"Desk, oak\",29/02/2004,1234.56,7,\n"
    "Lathe,01/01/2000,0.005,3,\n"
    "Press,31/12/1999,20000,4,formula\n"
    "Broken,15/03/2003,#DIV/0!,5,error\n"
    "\n"
    "Crane,01/07/2010,250000.75,10,\n";

TEST(RegisterInputs, EachWorkbookGivesWhatTheCsvOfTheSameRegisterGives) {
  const ProgramRun csv = RunProgram({"register", "-", "--format", "csv"}, kRegisterCsv);
  // Broken makes the status 1. This check and the next end the test early, because a program that
  // wrote nothing would otherwise give equal, empty outputs throughout the loop.
  ASSERT_EQ(csv.status, 1);
  // Crane is bought on 01/07/2010 for 10 years, so its life ends in 2020. Finding that row shows
  // that the work went on past the failed asset and the empty line, up to the last asset's last
  // year.
  ASSERT_NE(csv.out.find("\nCrane,2020,"), std::string::npos) << csv.out;
  for (const char* name :
       {"libreoffice.xlsx", "libreoffice.ods", "libreoffice-1904.xlsx", "gnumeric.xlsx",
        "gnumeric.ods", "gnumeric-1904.xlsx", "openpyxl.xlsx", "openpyxl-1904.xlsx"}) {
    const std::string path = (kWorkbooks / name).string();
    for (const char* format : {"csv", "table"}) {
      const ProgramRun fromFile = RunProgram({"register", path, "--format", format});
      // The CSV register is run again in the format at hand, since a table can only be compared
      // with a table.
      const ProgramRun fromCsv = RunProgram({"register", "-", "--format", format}, kRegisterCsv);
      EXPECT_EQ(fromFile.out, fromCsv.out) << name << " as " << format;
      EXPECT_EQ(fromFile.status, 1) << name;
      // The whole of standard error is compared, so nothing may be said beyond these two lines.
      // The 6 assets are Van, Desk, Lathe, Press, Broken and Crane; the empty line counts as none.
      EXPECT_EQ(fromFile.err, kPrefix + path +
                                  ":Assets:7: asset \"Broken\": conversion error: Value: cell C7 "
                                  "holds #DIV/0!, not a number\n" +
                                  kPrefix + "1 of 6 assets failed\n")
          << name;
    }
    // On standard input there is no file name, and so no extension, to tell a workbook from CSV:
    // the content has to. The file is read in binary, and a std::string keeps its zero bytes.
    const ProgramRun fromInput =
        RunProgram({"register", "-", "--format", "csv"}, ReadWholeFile(kWorkbooks / name));
    EXPECT_EQ(fromInput.out, csv.out) << name << " on standard input";
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with the text. The place now starts with "-" where the file's path stood.
    EXPECT_EQ(fromInput.err.rfind(std::string(kPrefix) + "-:Assets:7: asset \"Broken\"", 0), 0u)
        << fromInput.err;
  }
}

TEST(RegisterInputs, CsvDialectsGiveWhatTheCommaFormGives) {
  // Each row has something a dialect could upset: a separator inside a quoted name, a leap day, a
  // year with a leading zero, and a value that begins with its decimal point.
  const std::string comma =
      "Asset,Purchase Date,Value,Life\n"
      "Van,15/03/2003,10000,5\n"
      "\"Desk, oak\",29/02/2004,1234.56,7\n"
      "Lathe,05/08/0573,1234567.8,10\n"
      "Tiny,01/01/2000,.5,3\n";
  const ProgramRun expected = RunProgram({"register", "-", "--format", "csv"}, comma);
  // Without a successful run to compare with, the cases below would prove nothing, so a failure
  // here ends the test.
  ASSERT_EQ(expected.status, 0) << expected.err;
  // `what` labels a failed check, and `options` follow the arguments that every case shares. The
  // trailing underscore of `register_` is needed because `register` is a reserved word in C++.
  struct Case {
    const char* what;
    std::vector<std::string> options;
    std::string register_;
  };
  // Each text writes the same four assets differently: 1.234.567,8 stands for 1234567.8, and the
  // lives 10,0 and 3,000 for 10 and 3. Where the separator is not a comma, "Desk, oak" can go
  // unquoted, as in the tab registers. Literals are split after some \x escapes because such an
  // escape takes in every hexadecimal digit that follows: \xA0 directly before 234 would be read
  // as one longer number.
  const std::vector<Case> cases = {
      {"semicolons",
       {},
       "Asset;Purchase Date;Value;Life\nVan;15/03/2003;10000;5\n\"Desk, oak\";29/02/2004;"
       "1234.56;7\nLathe;05/08/0573;1234567.8;10\nTiny;01/01/2000;.5;3\n"},
      {"tabs, with a byte-order mark and CRLF",
       {},
       "\xEF\xBB\xBF"
       "Asset\tPurchase Date\tValue\tLife\r\nVan\t15/03/2003\t10000\t5\r\n"
       "Desk, oak\t29/02/2004\t1234.56\t7\r\nLathe\t05/08/0573\t1234567.8\t10\r\n"
       "Tiny\t01/01/2000\t.5\t3\r\n"},
      {"decimal commas with points in threes",
       {"--decimal-comma"},
       "Asset;Purchase Date;Value;Life\nVan;15/03/2003;10.000;5\n\"Desk, oak\";29/02/2004;"
       "1.234,56;7\nLathe;05/08/0573;1.234.567,8;10,0\nTiny;01/01/2000;0,5;3\n"},
      {"decimal commas with blanks in threes",
       {"--decimal-comma", "--separator", ";"},
       "Asset;Purchase Date;Value;Life\nVan;15/03/2003;10 000;5\n\"Desk, oak\";29/02/2004;"
       "1\xC2\xA0"
       "234,56;7\nLathe;05/08/0573;1\xE2\x80\xAF"
       "234\xE2\x80\xAF"
       "567,8;10\n"
       "Tiny;01/01/2000;,5;3,000\n"},
      {"decimal commas, plain, in a tab register",
       {"--decimal-comma"},
       "Asset\tPurchase Date\tValue\tLife\nVan\t15/03/2003\t10000\t5\nDesk, oak\t29/02/2004\t"
       "1234,56\t7\nLathe\t05/08/0573\t1234567,8\t10\nTiny\t01/01/2000\t0,50\t3\n"},
      {"ISO dates",
       {},
       "Asset,Purchase Date,Value,Life\nVan,2003-03-15,10000,5\n\"Desk, oak\",2004-02-29,"
       "1234.56,7\nLathe,0573-08-05,1234567.8,10\nTiny, 2000-01-01 ,.5,3\n"},
      {"a separator given where the headings hold two",
       {"--separator", ","},
       "Asset,Purchase Date,Value,Life,Note; more\nVan,15/03/2003,10000,5,a;b\n\"Desk, oak\","
       "29/02/2004,1234.56,7,\nLathe,05/08/0573,1234567.8,10,\nTiny,01/01/2000,.5,3,\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"register", "-", "--format", "csv"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ProgramRun run = RunProgram(arguments, c.register_);
    // Standard error comes first so that a failed case shows the program's own message. It must be
    // empty, so a dialect may not even draw a warning.
    EXPECT_EQ(run.err, "") << c.what;
    EXPECT_EQ(run.status, 0) << c.what;
    // The last case has a Note column more than the comma form and must still give the same
    // output, so a column that is not used leaves no trace in the rows.
    EXPECT_EQ(run.out, expected.out) << c.what;
  }
}

// The status tells how far a refusal reaches. Options, unclear headings and files of the wrong
// kind give 2, as no asset can be read; a cell that cannot be used gives 1, as it costs only its
// own asset.
TEST(RegisterInputs, WhatIsRefusedAndWhy) {
  struct Case {
    const char* what;
    std::vector<std::string> options;
    std::string input;
    int status;
    // The first line of standard error without kPrefix. Where an asset failed, the summary that
    // comes after it is left out of the comparison.
    std::string err;
  };
  // The two cases of a bad option have an empty input, which would be an error of its own; getting
  // the option's message shows that options are judged first. Cells are quoted as written, so
  // "0,0" and "20,00" keep their commas, while amounts the program adds itself have a point, as in
  // 10.00. The archives are made with explicit lengths because a literal read as a C string would
  // end at its first zero byte.
  const std::vector<Case> cases = {
      {"two separators between the headings",
       {},
       "Asset;Purchase Date,Value\n",
       2,
       "-: the heading line has a comma and a semicolon between its headings, so which of them "
       "separates the fields is not clear; give it with --separator\n"},
      {"a separator that is none",
       {"--separator", "|"},
       "",
       2,
       "--separator: \"|\" is not , or ; or tab (see depreciation-schedule --help)\n"},
      {"a value to the decimal-comma flag",
       {"--decimal-comma=yes"},
       "",
       2,
       "--decimal-comma takes no value (see depreciation-schedule --help)\n"},
      {"a point where a decimal comma is read",
       {"--decimal-comma"},
       "Asset;Purchase Date;Value;Life\nVan;15/03/2003;1,234.56;5\n",
       1,
       "-:2: asset \"Van\": conversion error: Value: \"1,234.56\" is not a number with a decimal "
       "comma (1.234,56)\n"},
      {"a life with a decimal comma, quoted as the cell holds it",
       {"--decimal-comma"},
       "Asset;Purchase Date;Value;Life\nVan;15/03/2003;10.000,00;5,5\n",
       1,
       "-:2: asset \"Van\": conversion error: Life: \"5,5\" is not a life time; it is a "
       "whole number of years\n"},
      {"a life of 0 with a decimal comma, as the cell holds it",
       {"--decimal-comma"},
       "Asset;Purchase Date;Value;Life\nVan;15/03/2003; 1.200,50 ;0,0\n",
       1,
       "-:2: asset \"Van\": floating-point error: Life: \"0,0\": a life of 0 years cannot be "
       "depreciated; Life \"none\" is for an asset never depreciated\n"},
      {"a residual with a decimal comma, as the cell holds it",
       {"--decimal-comma"},
       "Asset;Purchase Date;Value;Life;Residual\nVan;15/03/2003;10,00;5;20,00\n",
       1,
       "-:2: asset \"Van\": conversion error: Residual: \"20,00\" is larger in size than the "
       "value 10.00\n"},
      {"a value too large with a decimal comma, as the cell holds it",
       {"--decimal-comma"},
       "Asset;Purchase Date;Value;Life\nVan;15/03/2003;999.999.999.999.999.999,00;5\n",
       1,
       "-:2: asset \"Van\": overflow error: Value: \"999.999.999.999.999.999,00\" is too large; "
       "the largest amount is 99,999,999,999,999.99\n"},
      {"a decimal comma read without the option",
       {},
       "Asset,Purchase Date,Value,Life\nVan,15/03/2003,\"1.200,50\",5\n",
       1,
       "-:2: asset \"Van\": conversion error: Value: \"1.200,50\" is not a number (with "
       "--decimal-comma it reads as 1200.50)\n"},
      {"a life with a decimal comma read without the option",
       {},
       "Asset;Purchase Date;Value;Life\nVan;15/03/2003;100;5,0\n",
       1,
       "-:2: asset \"Van\": conversion error: Life: \"5,0\" is not a number (with "
       "--decimal-comma it reads as 5.0)\n"},
      {"a name beyond ASCII shown as it is, its controls escaped",
       {},
       "Asset,Purchase Date,Value,Life\nCaf\xc3\xa9 \xe6\x97\xa5\xc2\x9b,15/03/2003,12a,5\n",
       1,
       "-:2: asset \"Caf\xc3\xa9 \xe6\x97\xa5\\xc2\\x9b\": conversion error: Value: \"12a\" is not "
       "a number\n"},
      {"an ISO date the calendar does not have",
       {},
       "Asset,Purchase Date,Value,Life\nVan,2003-02-29,100,5\n",
       1,
       "-:2: asset \"Van\": conversion error: Purchase Date: \"2003-02-29\" is not a date "
       "(dd/mm/yyyy)\n"},
      {"an old Excel workbook",
       {},
       std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(100, '\0'),
       2,
       "-: an Excel 97-2003 workbook (.xls), which this program does not read; save it as xlsx, "
       "OpenDocument or CSV\n"},
      {"a zip archive that is no workbook",
       {},
       std::string("PK\x05\x06", 4) + std::string(18, '\0'),
       2,
       "cannot read -: a zip archive that holds no xlsx or OpenDocument spreadsheet workbook\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"register", "-"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ProgramRun run = RunProgram(arguments, c.input);
    EXPECT_EQ(run.status, c.status) << c.what;
    // If there is no line break, find gives npos, npos + 1 wraps round to 0 and the left side is
    // empty, so an unfinished or absent message fails the check instead of matching by chance.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), kPrefix + c.err) << c.what;
  }
}

}  // namespace

namespace {

// An xlsx workbook whose first sheet holds the headings Asset, Purchase Date, Value and Life, then
// `rows`; `prologue` comes before its <worksheet>.
std::string WorkbookOf(
    const std::string& rows, const std::string& prologue = "",
    depreciation::testing::ZipMethod method = depreciation::testing::ZipMethod::Deflated) {
  // A reader finds the sheet in steps: _rels/.rels leads to xl/workbook.xml, whose sheet has r:id
  // "r1", and xl/_rels/workbook.xml.rels resolves that to worksheets/sheet1.xml, relative to xl.
  // The "r1" in _rels/.rels is a separate one, as ids count only within their own file. The
  // sheet's name, Register, is what messages give as the place.
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string relationships =
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string package = "http://schemas.openxmlformats.org/package/2006/relationships";
  // Inline strings keep the text in the sheet itself, so the archive needs no shared string table.
  // The cells carry no reference, which leaves their order to decide the column.
  const std::string headings =
      "<row r=\"1\"><c t=\"inlineStr\"><is><t>Asset</t></is></c><c t=\"inlineStr\"><is><t>"
      "Purchase Date</t></is></c><c t=\"inlineStr\"><is><t>Value</t></is></c><c "
      "t=\"inlineStr\"><is><t>Life</t></is></c></row>";
  // `rows` and `prologue` go in as they are, unescaped, which is what lets a test put broken XML
  // or a false encoding into an otherwise sound workbook.
  return depreciation::testing::MakeZip(
      {
          {"_rels/.rels", "<Relationships xmlns=\"" + package +
                              "\"><Relationship Id=\"r1\" Type=\"" + relationships +
                              "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
          {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + relationships +
                                  "\"><sheets><sheet name=\"Register\" sheetId=\"1\" r:id=\"r1\"/>"
                                  "</sheets></workbook>"},
          {"xl/_rels/workbook.xml.rels",
           "<Relationships xmlns=\"" + package + "\"><Relationship Id=\"r1\" Type=\"" +
               relationships + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
          {"xl/worksheets/sheet1.xml", prologue + "<worksheet xmlns=\"" + main + "\"><sheetData>" +
                                           headings + rows + "</sheetData></worksheet>"},
      },
      method);
}

// An OpenDocument spreadsheet, stored, of the headings and the assets of rows 2 to `to` as
// AssetRows writes them.
std::string StoredOdsOf(long to) {
  // Both helpers paste their argument into the XML unescaped, so they suit only texts without
  // markup characters.
  const auto text = [](const std::string& text) {
    return "<table:table-cell office:value-type=\"string\"><text:p>" + text +
           "</text:p></table:table-cell>";
  };
  const auto number = [](const std::string& value) {
    return "<table:table-cell office:value-type=\"float\" office:value=\"" + value + "\"/>";
  };
  std::string rows = "<table:table-row>" + text("Asset") + text("Purchase Date") + text("Value") +
                     text("Life") + "</table:table-row>";
  // Row 1 is the heading row, so `to` of 2001 makes 2,000 assets. The rows have no number of their
  // own; it appears only in the asset's name.
  for (long row = 2; row <= to; ++row) {
    rows += "<table:table-row>" + text("asset " + std::to_string(row)) + text("15/03/2003") +
            number("1000") + number("5") + "</table:table-row>";
  }
  return depreciation::testing::MakeOds(rows, depreciation::testing::ZipMethod::Stored);
}

// Both ends are included, and `from` beyond `to` gives an empty string. Each row states its
// number, so two calls can be joined round a row written by hand, and the same number in the
// asset's name tells in the output which row it came from.
std::string AssetRows(long from, long to) {
  std::string rows;
  for (long row = from; row <= to; ++row) {
    rows += "<row r=\"" + std::to_string(row) + "\"><c t=\"inlineStr\"><is><t>asset " +
            std::to_string(row) +
            "</t></is></c><c t=\"inlineStr\"><is><t>15/03/2003</t></is></c><c><v>1000</v></c>"
            "<c><v>5</v></c></row>";
  }
  return rows;
}

TEST(RegisterInputs, AWorkbookReadsAlikeWhateverTheJobs) {
  struct Case {
    const char* what;
    std::string workbook;
    int status;
    std::string err;  // its first line
  };
  // In the first case </c> arrives while <v> is open; XML cannot be read on from there, so rows
  // 303 to 310 are lost, yet the rows before it count and the status is 1. In the last, 4 << 20 is
  // 4,194,304 blanks, which are allowed between elements but deflate about a thousandfold, far
  // past the limit of 200.
  const std::vector<Case> cases = {
      {"an XML error in row 302",
       WorkbookOf(AssetRows(2, 301) + "<row r=\"302\"><c><v>1</c></row>" + AssetRows(303, 310)), 1,
       "-:Register:302: the sheet could not be read past row 302: not well-formed XML: "
       "mismatched tag\n"},
      {"a sheet declaring ISO-8859-1",
       WorkbookOf(AssetRows(2, 5), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"), 2,
       "cannot read -: xl/worksheets/sheet1.xml: declares the encoding ISO-8859-1, where "
       "workbooks are UTF-8\n"},
      // Found as the sheet is checked, before any asset is read.
      {"a zip bomb after the headings", WorkbookOf(AssetRows(2, 40) + std::string(4 << 20, ' ')), 2,
       "cannot read -: xl/worksheets/sheet1.xml: expands more than 200 times its compressed size, "
       "as no workbook does (a zip bomb?)\n"},
  };
  for (const Case& c : cases) {
    // Only the run with one job is held against the expected text. The run with four is then
    // compared with it in full, which also covers the rows and the lines after the first message.
    const ProgramRun one = RunProgram({"register", "-", "--jobs", "1"}, c.workbook);
    const ProgramRun four = RunProgram({"register", "-", "--jobs", "4"}, c.workbook);
    EXPECT_EQ(one.status, c.status) << c.what;
    EXPECT_EQ(one.err.substr(0, one.err.find('\n') + 1), kPrefix + c.err) << c.what;
    EXPECT_EQ(four.status, one.status) << c.what;
    EXPECT_EQ(four.err, one.err) << c.what;
    EXPECT_EQ(four.out, one.out) << c.what;
  }
  // Every asset before the row that could not be read is worked out and written.
  const ProgramRun run = RunProgram({"register", "-", "--format", "csv"}, cases[0].workbook);
  // Row 301 is the last before the broken one and row 303 the first after it, so these two checks
  // mark exactly where reading stops.
  EXPECT_NE(run.out.find("asset 301,2003,"), std::string::npos);
  EXPECT_EQ(run.out.find("asset 303"), std::string::npos);
  // Rows 2 to 301 are 300 assets, and the row that could not be read counts as one more, the
  // failed one.
  EXPECT_NE(run.err.find(std::string(kPrefix) + "1 of 301 assets failed\n"), std::string::npos)
      << run.err;
}

// A sheet whose stored bytes were changed is refused before any asset is worked out, whatever the
// jobs: no row read from it reaches the output, though its first rows would have been worked out
// long before its end, and its checksum, were read.
TEST(RegisterInputs, ADamagedSheetWritesNoRow) {
  // The replacement must be as long as the text it replaces, so that the sizes and offsets in the
  // archive stay true and only the checksum disagrees. If `from` is not found, replace throws
  // std::out_of_range, so a case cannot go on with an undamaged archive.
  const auto changed = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  const std::string damaged =
      ": its bytes do not match the entry's CRC-32 checksum (the archive is damaged)\n";
  // The entries are stored, not deflated, so that the digits can be found in the archive's bytes.
  // The first asset's 1000 becomes 9000, still a proper amount, so nothing but the checksum can
  // give the change away.
  const struct {
    const char* what;
    std::string workbook;
    std::string err;
  } cases[] = {
      {"an xlsx sheet",
       changed(WorkbookOf(AssetRows(2, 2001), "", depreciation::testing::ZipMethod::Stored),
               "<v>1000<", "<v>9000<"),
       "cannot read -: xl/worksheets/sheet1.xml" + damaged},
      {"an OpenDocument content", changed(StoredOdsOf(2001), "\"1000\"", "\"9000\""),
       "cannot read -: content.xml" + damaged},
  };
  for (const auto& c : cases) {
    for (const char* jobs : {"1", "4"}) {
      const ProgramRun run =
          RunProgram({"register", "-", "--format", "csv", "--jobs", jobs}, c.workbook);
      EXPECT_EQ(run.status, 2) << c.what << ", jobs " << jobs;
      // Empty means without the heading line too: nothing may be written until the whole entry has
      // been checked.
      EXPECT_EQ(run.out, "") << c.what << ", jobs " << jobs;
      // The full text is compared, so no summary of failed assets may follow: none was begun.
      EXPECT_EQ(run.err, kPrefix + c.err) << c.what << ", jobs " << jobs;
    }
  }
}

}  // namespace
