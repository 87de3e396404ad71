// SPDX-License-Identifier: GPL-3.0-or-later
// The journal formats: each entry exactly as written, and the names, accounts and commodities
// each refuses because it could not carry them as they are.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "journal/journal_writer.h"
#include "schedule/errors.h"

namespace {

using namespace depreciation;

// Two fixed entries go through a writer of each format and the whole text is compared, so one
// changed blank or line end fails a test. A second path hands single names, accounts and
// commodities to the writer's checks and compares the exact refusal. Writers come from
// MakeJournalWriter, which judges the commodity while building; CheckName and CheckAccount are
// then called on the finished writer. This entry's description holds a comma, double quotes and
// one backslash, so that CSV quoting, beancount escaping and ledger's plain text each give a
// different result. Its 160000 cents must come out as 1600.00.
const JournalEntry kCar{Date{std::chrono::year{2024}, std::chrono::December, std::chrono::day{31}},
                        "Depreciation 2024: Van, \"blue\" \\ 2", "Expenses:Depreciation",
                        "Assets:Accumulated-Depreciation", Amount::FromCents(160000)};
// The year 999 must be padded to four digits, giving 0999-03-31, and 91 cents must gain a leading
// zero, giving 0.91. The description holds nothing that needs quoting, so the CSV rows show it
// bare, in contrast to the entry above.
const JournalEntry kDesk{Date{std::chrono::year{999}, std::chrono::March, std::chrono::day{31}},
                         "Depreciation 999: Desk", "Expenses:Furniture", "Assets:Acc",
                         Amount::FromCents(91)};

// Builds a small journal in the order a caller would: the preamble once, then the entries. The
// commodity must be one that the format accepts, since a refusal throws out of this helper and
// fails the calling test.
std::string Written(JournalFormat format, const char* commodity) {
  // The third argument is the name under which a refused commodity is reported. It shows up in
  // none of the texts expected from this helper, because each commodity passed here is accepted.
  const auto writer = MakeJournalWriter(format, commodity, "--currency");
  // The preamble has to start the text. For CSV it is the header row; the ledger and beancount
  // texts expected below begin directly with the first entry, so theirs adds nothing.
  std::string text(writer->Preamble());
  // Append adds to the end of the text it is given and leaves what is already there, so the order
  // of these two calls is the order of the entries in the expected strings.
  writer->Append(text, kCar);
  writer->Append(text, kDesk);
  return text;
}

// The commodity differs by format because the rules do: CSV takes none, ledger works with or
// without one, and beancount demands one. Passing "EUR" for CSV or "" for beancount would throw
// before anything is written.
TEST(JournalWriter, EachFormatAsWritten) {
  // Each entry becomes two rows, the debit first with an empty credit column, then the credit with
  // an empty debit column, so both amounts stay positive. The comma and quotes put the first
  // description in quotes, with each inner quote doubled, while the backslash stays single: "\\"
  // in this source is one character.
  EXPECT_EQ(Written(JournalFormat::Csv, ""),
            "Date,Description,Account,Debit,Credit\n"
            "2024-12-31,\"Depreciation 2024: Van, \"\"blue\"\" \\ 2\",Expenses:Depreciation,"
            "1600.00,\n"
            "2024-12-31,\"Depreciation 2024: Van, \"\"blue\"\" \\ 2\","
            "Assets:Accumulated-Depreciation,,1600.00\n"
            "0999-03-31,Depreciation 999: Desk,Expenses:Furniture,0.91,\n"
            "0999-03-31,Depreciation 999: Desk,Assets:Acc,,0.91\n");
  // There is no credit column here, so the second posting carries the negated amount and the pair
  // sums to zero: 1600.00 and -1600.00. Two blanks part the account from the amount, because a
  // single blank may belong to an account name. The description is written without quotes or
  // escapes, and a blank line closes each entry, the last one included.
  EXPECT_EQ(Written(JournalFormat::Ledger, ""),
            "2024-12-31 Depreciation 2024: Van, \"blue\" \\ 2\n"
            "    Expenses:Depreciation  1600.00\n"
            "    Assets:Accumulated-Depreciation  -1600.00\n"
            "\n"
            "0999-03-31 Depreciation 999: Desk\n"
            "    Expenses:Furniture  0.91\n"
            "    Assets:Acc  -0.91\n"
            "\n");
  // Looks for a single posting rather than the whole text, since the layout is settled by the
  // comparison above. "AB 1" holds a blank and a digit, and the line end in the searched string
  // makes sure that nothing follows the closing quote.
  EXPECT_NE(Written(JournalFormat::Ledger, "AB 1")
                .find("    Assets:Accumulated-Depreciation  -1600.00 \"AB 1\"\n"),
            std::string::npos)
      << "a commodity that is not a plain word is quoted";
  EXPECT_EQ(Written(JournalFormat::Beancount, "EUR"),
            "2024-12-31 * \"Depreciation 2024: Van, \\\"blue\\\" \\\\ 2\"\n"
            "  Expenses:Depreciation  1600.00 EUR\n"
            "  Assets:Accumulated-Depreciation  -1600.00 EUR\n"
            "\n"
            "0999-03-31 * \"Depreciation 999: Desk\"\n"
            "  Expenses:Furniture  0.91 EUR\n"
            "  Assets:Acc  -0.91 EUR\n"
            "\n");
}

// Covers a blank that arises when the description is put together from an empty name. Append trims
// it rather than refusing the entry, whereas CheckName refuses a name such as "Desk " that ends
// with a blank itself.
TEST(JournalWriter, LedgerWritesAnEmptyNamesDescriptionAsItIsRead) {
  // hledger and ledger drop the blank that ends "Depreciation 2024: " (an empty group's).
  const auto writer = MakeJournalWriter(JournalFormat::Ledger, "E~R", "--currency");
  // A copy, because the shared entry is constant and the other tests depend on its description.
  // The date, accounts and amount stay as they were, so the description is the one difference from
  // the text expected earlier.
  JournalEntry entry = kCar;
  entry.description = "Depreciation 2024: ";
  std::string text;
  // Called without the preamble, so the text holds this entry alone.
  writer->Append(text, entry);
  // The first line must end right after the colon. The commodity "E~R" is no plain word either, so
  // it is quoted in both postings.
  EXPECT_EQ(text,
            "2024-12-31 Depreciation 2024:\n"
            "    Expenses:Depreciation  1600.00 \"E~R\"\n"
            "    Assets:Accumulated-Depreciation  -1600.00 \"E~R\"\n"
            "\n");
}

// Each row of the table names one check, the text to hand it and the outcome. Limits are tested
// from both sides where they count bytes of a line: "Expenses:" is 9 bytes, so 3991 more make 4000
// and pass, while 3992 make 4001 and are refused. To add a rule, add a row that is refused and,
// where it helps, a near miss that is accepted.
TEST(JournalWriter, RefusesWhatAFormatCannotCarry) {
  // Selects the call that receives the text: Name and Account go to methods of a finished writer,
  // Commodity to the function that makes one.
  enum class Check { Name, Account, Commodity };
  // The rows below fill these members by position, so reordering them means reordering every row.
  const struct {
    // Printed when a case fails, as the loop gives no other clue to which row it was.
    const char* what;
    JournalFormat format;
    Check check;
    // A std::string rather than a pointer, because the length cases build their text at run time,
    // as in std::string(4001, 'x').
    std::string text;
    // Compared in full, including how the text is shown: control characters appear as escapes, so
    // U+0085 is given as its two UTF-8 bytes \xc2\x85, and an overlong text is cut short and
    // followed by its length.
    std::string message;  // empty: accepted
  } cases[] = {
      {"CSV quotes any name", JournalFormat::Csv, Check::Name, "a;b\n\"c\"", ""},
      {"CSV account with a line end", JournalFormat::Csv, Check::Account, "Expenses:\nX",
       "F: \"Expenses:\\nX\" holds a line end or another control character, which an account "
       "name cannot carry"},
      {"CSV amounts carry no commodity", JournalFormat::Csv, Check::Commodity, "EUR",
       "F: \"EUR\" is for the ledger and beancount journals; CSV amounts are plain numbers"},
      {"ledger name with a semicolon", JournalFormat::Ledger, Check::Name, "Desk; oak",
       "F: \"Desk; oak\" holds \";\", which ends a description in hledger"},
      {"ledger name with a line end", JournalFormat::Ledger, Check::Name, "Desk\r\n2024-01-01 x",
       "F: \"Desk\\r\\n2024-01-01 x\" holds a line end or another control character, which a "
       "ledger journal cannot carry"},
      {"ledger name with a tab", JournalFormat::Ledger, Check::Name, "a\tb",
       "F: \"a\\tb\" holds a line end or another control character, which a ledger journal "
       "cannot carry"},
      {"ledger name beyond ASCII", JournalFormat::Ledger, Check::Name, "Gabelstapler Müller | 2",
       ""},
      {"ledger account of single blanks", JournalFormat::Ledger, Check::Account,
       "Expenses:Office Furniture", ""},
      {"ledger account with two blanks", JournalFormat::Ledger, Check::Account, "Expenses:A  B",
       "F: \"Expenses:A  B\" holds two blanks in a row, which end an account name"},
      {"ledger virtual account", JournalFormat::Ledger, Check::Account, "(Expenses:A)",
       "F: \"(Expenses:A)\" is in brackets, which make a virtual posting"},
      {"ledger account with a status mark", JournalFormat::Ledger, Check::Account, "* Expenses",
       "F: \"* Expenses\" begins with a status mark (\"*\" or \"!\")"},
      {"ledger account with a semicolon", JournalFormat::Ledger, Check::Account, "Expenses;A",
       "F: \"Expenses;A\" holds \";\", which begins a comment"},
      {"ledger commodity with a quote", JournalFormat::Ledger, Check::Commodity, "E\"R",
       "F: \"E\\\"R\" holds a quote, which no ledger commodity may"},
      {"ledger commodity symbol", JournalFormat::Ledger, Check::Commodity, "€", ""},
      {"beancount name with quotes and backslashes", JournalFormat::Beancount, Check::Name,
       "\"A\\B\"", ""},
      {"beancount name with a line end", JournalFormat::Beancount, Check::Name, "A\nB",
       "F: \"A\\nB\" holds a line end or another control character, which a beancount journal "
       "cannot carry"},
      {"beancount account", JournalFormat::Beancount, Check::Account,
       "Expenses:Ausstattung-Müller:2X", ""},
      {"beancount account in lower case", JournalFormat::Beancount, Check::Account,
       "Expenses:depreciation",
       "F: \"Expenses:depreciation\" is not a beancount account (Assets, Liabilities, Equity, "
       "Income or Expenses, then components after \":\", each beginning with a capital or a "
       "digit and holding letters, digits and \"-\": Expenses:Depreciation)"},
      {"beancount account of another root", JournalFormat::Beancount, Check::Account, "Aufwand:AfA",
       "F: \"Aufwand:AfA\" is not a beancount account (Assets, Liabilities, "
       "Equity, Income or Expenses, then components after \":\", each beginning with a capital "
       "or a digit and holding letters, digits and \"-\": Expenses:Depreciation)"},
      {"beancount root alone", JournalFormat::Beancount, Check::Account, "Expenses",
       "F: \"Expenses\" is not a beancount account (Assets, Liabilities, Equity, Income or "
       "Expenses, then components after \":\", each beginning with a capital or a digit and "
       "holding letters, digits and \"-\": Expenses:Depreciation)"},
      {"beancount empty component", JournalFormat::Beancount, Check::Account, "Expenses::A",
       "F: \"Expenses::A\" is not a beancount account (Assets, Liabilities, Equity, Income or "
       "Expenses, then components after \":\", each beginning with a capital or a digit and "
       "holding letters, digits and \"-\": Expenses:Depreciation)"},
      {"ledger account with an empty component", JournalFormat::Ledger, Check::Account,
       "Expenses::Office",
       "F: \"Expenses::Office\" has an empty component (a \":\" at either end or two in a row), "
       "which ledger drops"},
      {"ledger account beginning with a colon", JournalFormat::Ledger, Check::Account, ":Expenses",
       "F: \":Expenses\" has an empty component (a \":\" at either end or two in a row), which "
       "ledger drops"},
      {"ledger account ending with a colon", JournalFormat::Ledger, Check::Account, "Expenses:",
       "F: \"Expenses:\" has an empty component (a \":\" at either end or two in a row), which "
       "ledger drops"},
      {"ledger account with a no-break space", JournalFormat::Ledger, Check::Account,
       "Expenses:A\u00a0B",
       "F: \"Expenses:A\u00a0B\" holds U+00A0, a space other than the plain blank or a "
       "line or paragraph separator, which hledger and ledger do not read alike"},
      {"ledger account with an em space", JournalFormat::Ledger, Check::Account,
       "Expenses:A\u2003B",
       "F: \"Expenses:A\u2003B\" holds U+2003, a space other than the plain blank or "
       "a line or paragraph separator, which hledger and ledger do not read alike"},
      {"ledger account with an ideographic space", JournalFormat::Ledger, Check::Account,
       "Expenses:A\u3000B",
       "F: \"Expenses:A\u3000B\" holds U+3000, a space other than the plain blank or "
       "a line or paragraph separator, which hledger and ledger do not read alike"},
      {"ledger account with a thin space", JournalFormat::Ledger, Check::Account,
       "Expenses:A\u2009B",
       "F: \"Expenses:A\u2009B\" holds U+2009, a space other than the plain blank or "
       "a line or paragraph separator, which hledger and ledger do not read alike"},
      {"ledger account with a narrow no-break space", JournalFormat::Ledger, Check::Account,
       "Expenses:1\u202f000",
       "F: \"Expenses:1\u202f000\" holds U+202F, a space other than the plain blank "
       "or a line or paragraph separator, which hledger and ledger do not read alike"},
      {"ledger account with a line separator", JournalFormat::Ledger, Check::Account,
       "Expenses:A\u2028B",
       "F: \"Expenses:A\u2028B\" holds U+2028, a space other than the plain blank or "
       "a line or paragraph separator, which hledger and ledger do not read alike"},
      {"ledger account with a paragraph separator", JournalFormat::Ledger, Check::Account,
       "Expenses:A\u2029B",
       "F: \"Expenses:A\u2029B\" holds U+2029, a space other than the plain blank or "
       "a line or paragraph separator, which hledger and ledger do not read alike"},
      {"ledger account with a C1 control", JournalFormat::Ledger, Check::Account,
       "Expenses:A\u0085B",
       "F: \"Expenses:A\\xc2\\x85B\" holds a line end or another control character, which a "
       "ledger journal cannot carry"},
      {"ledger account with a zero-width space", JournalFormat::Ledger, Check::Account,
       "Expenses:A\u200bB", ""},
      {"ledger account of 4,000 bytes", JournalFormat::Ledger, Check::Account,
       "Expenses:" + std::string(3991, 'x'), ""},
      {"ledger account of 4,001 bytes", JournalFormat::Ledger, Check::Account,
       "Expenses:" + std::string(3992, 'x'),
       "F: \"Expenses:xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"... (4001 characters) is longer than the "
       "4,000 bytes that a ledger journal has room for on a line"},
      {"ledger name with a C1 control", JournalFormat::Ledger, Check::Name, "Desk\u009b2J",
       "F: \"Desk\\xc2\\x9b2J\" holds a line end or another control character, which a ledger "
       "journal cannot carry"},
      {"ledger name that is not UTF-8", JournalFormat::Ledger, Check::Name, "Caf\xe9",
       "F: \"Caf\\xe9\" is not UTF-8 text, which a ledger journal needs"},
      {"ledger name ending with a blank", JournalFormat::Ledger, Check::Name, "Desk ",
       "F: \"Desk \" ends with a blank, which hledger drops from a description"},
      {"ledger name ending with a no-break space", JournalFormat::Ledger, Check::Name, "Desk\u00a0",
       "F: \"Desk\u00a0\" ends with a blank, which hledger drops from a description"},
      {"ledger name with blanks and spaces within", JournalFormat::Ledger, Check::Name,
       " Desk  \u00a0\u3000oak", ""},
      {"ledger name of 4,000 bytes", JournalFormat::Ledger, Check::Name, std::string(4000, 'x'),
       ""},
      {"ledger name of 4,001 bytes", JournalFormat::Ledger, Check::Name, std::string(4001, 'x'),
       "F: \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"... (4001 characters) is longer than the "
       "4,000 bytes that a ledger journal has room for on a line"},
      {"ledger commodity with a semicolon", JournalFormat::Ledger, Check::Commodity, "EUR;",
       "F: \"EUR;\" holds \";\", which begins a comment in hledger, even in quotes"},
      {"ledger commodity with a backslash", JournalFormat::Ledger, Check::Commodity, "E\\R",
       "F: \"E\\\\R\" holds a backslash, which ledger drops from a commodity"},
      {"ledger commodity with a no-break space", JournalFormat::Ledger, Check::Commodity,
       "E\u00a0R",
       "F: \"E\u00a0R\" holds U+00A0, a space other than the plain blank or a line or "
       "paragraph separator, which hledger and ledger do not read alike"},
      {"ledger commodity with a C1 control", JournalFormat::Ledger, Check::Commodity, "E\u0085",
       "F: \"E\\xc2\\x85\" holds a line end or another control character, which a ledger "
       "journal cannot carry"},
      {"ledger commodity of 41 bytes", JournalFormat::Ledger, Check::Commodity,
       std::string(41, 'E'),
       "F: \"EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE\"... (41 characters) is longer than the 40 "
       "bytes that a ledger journal has room for on a line"},
      {"ledger commodity with a price and a lot", JournalFormat::Ledger, Check::Commodity,
       "E@{R}=~#%", ""},
      {"beancount account beginning with a capital beyond ASCII", JournalFormat::Beancount,
       Check::Account, "Expenses:\u00c9quipement:\u0660A:A\u0301", ""},
      {"beancount account beginning with a small letter beyond ASCII", JournalFormat::Beancount,
       Check::Account, "Expenses:\u00e9quipement",
       "F: \"Expenses:\u00e9quipement\" is not a beancount account (Assets, Liabilities, "
       "Equity, Income or Expenses, then components after \":\", each beginning with a capital "
       "or a digit and holding letters, digits and \"-\": Expenses:Depreciation)"},
      {"beancount account beginning with a letter without case", JournalFormat::Beancount,
       Check::Account, "Expenses:\u65e5\u672c",
       "F: \"Expenses:\u65e5\u672c\" is not a beancount account (Assets, "
       "Liabilities, Equity, Income or Expenses, then components after \":\", each beginning "
       "with a capital or a digit and holding letters, digits and \"-\": "
       "Expenses:Depreciation)"},
      {"beancount account with a no-break space", JournalFormat::Beancount, Check::Account,
       "Expenses:A\u00a0B",
       "F: \"Expenses:A\u00a0B\" is not a beancount account (Assets, Liabilities, Equity, "
       "Income or Expenses, then components after \":\", each beginning with a capital or a "
       "digit and holding letters, digits and \"-\": Expenses:Depreciation)"},
      {"beancount name with a C1 control", JournalFormat::Beancount, Check::Name, "A\u0085B",
       "F: \"A\\xc2\\x85B\" holds a line end or another control character, which a beancount "
       "journal cannot carry"},
      {"CSV account with a C1 control", JournalFormat::Csv, Check::Account, "Expenses:\u009bX",
       "F: \"Expenses:\\xc2\\x9bX\" holds a line end or another control character, which an "
       "account name cannot carry"},
      {"beancount currency", JournalFormat::Beancount, Check::Commodity, "EUR", ""},
      {"beancount currency of one letter", JournalFormat::Beancount, Check::Commodity, "E",
       "F: \"E\" is not a beancount currency (2 to 24 of capitals, digits and ' . _ -, beginning "
       "with a capital and ending with a capital or a digit: EUR)"},
      {"beancount currency in lower case", JournalFormat::Beancount, Check::Commodity, "eur",
       "F: \"eur\" is not a beancount currency (2 to 24 of capitals, digits and ' . _ -, "
       "beginning with a capital and ending with a capital or a digit: EUR)"},
      {"beancount without a currency", JournalFormat::Beancount, Check::Commodity, "",
       "F is required for a beancount journal, whose amounts all have one"},
  };
  // The checks inside are EXPECT, not ASSERT, so one wrong case does not hide the ones after it.
  for (const auto& c : cases) {
    // The try sits inside the loop so that an expected refusal ends its own case and not the run.
    // An exception of another type is not caught here and would end the test as a failure.
    try {
      if (c.check == Check::Commodity) {
        // The writer is dropped at once, since making it is the whole check. "F" takes the place
        // of the option name, which is why the refusals begin with it.
        MakeJournalWriter(c.format, c.text, "F");
      } else {
        // Needs a commodity that the format accepts, or the refusal would concern the commodity
        // and the name or account would never be reached. Beancount therefore gets "EUR", while
        // CSV must get none, and ledger does without.
        const auto writer = MakeJournalWriter(
            c.format, c.format == JournalFormat::Beancount ? "EUR" : "", "--currency");
        // Just one of these two calls runs for a case, and it reports a refusal by throwing, so
        // there is no result to look at.
        if (c.check == Check::Name) writer->CheckName(c.text, "F");
        if (c.check == Check::Account) writer->CheckAccount(c.text, "F");
      }
      // Reached when nothing was thrown. An empty message then matches and the case passes; a case
      // that expected a refusal fails here, showing the message that never came.
      EXPECT_EQ(c.message, "") << c.what << ": accepted";
    } catch (const ConversionError& error) {
      // Also catches the opposite mistake: if a case meant to be accepted is refused, its empty
      // message differs from the error's text and the failure prints the refusal.
      EXPECT_EQ(error.what(), c.message) << c.what;
    }
  }
}

}  // namespace
