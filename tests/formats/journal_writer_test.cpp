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

const JournalEntry kCar{Date{std::chrono::year{2024}, std::chrono::December, std::chrono::day{31}},
                        "Depreciation 2024: Van, \"blue\" \\ 2", "Expenses:Depreciation",
                        "Assets:Accumulated-Depreciation", Amount::FromCents(160000)};
const JournalEntry kDesk{Date{std::chrono::year{999}, std::chrono::March, std::chrono::day{31}},
                         "Depreciation 999: Desk", "Expenses:Furniture", "Assets:Acc",
                         Amount::FromCents(91)};

std::string Written(JournalFormat format, const char* commodity) {
  const auto writer = MakeJournalWriter(format, commodity, "--currency");
  std::string text(writer->Preamble());
  writer->Append(text, kCar);
  writer->Append(text, kDesk);
  return text;
}

TEST(JournalWriter, EachFormatAsWritten) {
  EXPECT_EQ(Written(JournalFormat::Csv, ""),
            "Date,Description,Account,Debit,Credit\n"
            "2024-12-31,\"Depreciation 2024: Van, \"\"blue\"\" \\ 2\",Expenses:Depreciation,"
            "1600.00,\n"
            "2024-12-31,\"Depreciation 2024: Van, \"\"blue\"\" \\ 2\","
            "Assets:Accumulated-Depreciation,,1600.00\n"
            "0999-03-31,Depreciation 999: Desk,Expenses:Furniture,0.91,\n"
            "0999-03-31,Depreciation 999: Desk,Assets:Acc,,0.91\n");
  EXPECT_EQ(Written(JournalFormat::Ledger, ""),
            "2024-12-31 Depreciation 2024: Van, \"blue\" \\ 2\n"
            "    Expenses:Depreciation  1600.00\n"
            "    Assets:Accumulated-Depreciation  -1600.00\n"
            "\n"
            "0999-03-31 Depreciation 999: Desk\n"
            "    Expenses:Furniture  0.91\n"
            "    Assets:Acc  -0.91\n"
            "\n");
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

TEST(JournalWriter, RefusesWhatAFormatCannotCarry) {
  enum class Check { Name, Account, Commodity };
  const struct {
    const char* what;
    JournalFormat format;
    Check check;
    std::string text;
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
  for (const auto& c : cases) {
    try {
      if (c.check == Check::Commodity) {
        MakeJournalWriter(c.format, c.text, "F");
      } else {
        const auto writer = MakeJournalWriter(
            c.format, c.format == JournalFormat::Beancount ? "EUR" : "", "--currency");
        if (c.check == Check::Name) writer->CheckName(c.text, "F");
        if (c.check == Check::Account) writer->CheckAccount(c.text, "F");
      }
      EXPECT_EQ(c.message, "") << c.what << ": accepted";
    } catch (const ConversionError& error) {
      EXPECT_EQ(error.what(), c.message) << c.what;
    }
  }
}

}  // namespace
