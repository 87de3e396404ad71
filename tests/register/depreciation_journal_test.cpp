// SPDX-License-Identifier: GPL-3.0-or-later
// The year's journal entries: which side each account is on, and the groups' entries, their
// sums and the accounts their assets must share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/io_errors.h"
#include "journal/journal_writer.h"
#include "register/depreciation_journal.h"
#include "register/fiscal_year.h"
#include "schedule/amount.h"

namespace {

using namespace depreciation;

Amount A(const char* text) { return ReadAmount(text, "test"); }

const FiscalYear kYear = FiscalYearLabelled(2024);
// The accounts of an asset that names none: Expenses:Depreciation and
// Assets:Accumulated-Depreciation, as the entries below expect them.
const JournalAccounts kDefaults;
const JournalAccounts kFurniture{"Expenses:Furniture", "Assets:Accumulated-Furniture"};

// A disposal's postings, signed (debit above zero): they always balance, and a posting of zero
// is left out.
TEST(DisposalEntry, RemovesTheAssetAndBooksTheGainOrLoss) {
  const DisposalAccounts accounts;
  using Postings = std::vector<std::pair<std::string, const char*>>;
  // A disposal is given as its date, cost, accumulated depreciation and proceeds. Accumulated and
  // proceeds are posted as they are and the cost with its sign turned; the gain or loss is what
  // balances them, cost less accumulated less proceeds. The loss below is 10000 - 6290.16 - 3000 =
  // 709.84, a debit; the land gives 340000 - 0 - 400000 = -60000, a credit.
  const struct {
    const char* what;
    Disposal disposal;
    Postings postings;
  } cases[] = {
      {"land sold at a gain: nothing accumulated",
       {kYear.last, A("340000"), A("0"), A("400000")},
       {{"Assets:Disposal-Proceeds", "400000"},
        {"Assets:Fixed-Assets", "-340000"},
        {"Income:Disposal-Gain-Loss", "-60000"}}},
      {"a loss with a residual",
       {kYear.last, A("10000"), A("6290.16"), A("3000")},
       {{"Assets:Accumulated-Depreciation", "6290.16"},
        {"Assets:Disposal-Proceeds", "3000"},
        {"Assets:Fixed-Assets", "-10000"},
        {"Income:Disposal-Gain-Loss", "709.84"}}},
      {"sold at its book value: no gain or loss",
       {kYear.last, A("1000"), A("400"), A("600")},
       {{"Assets:Accumulated-Depreciation", "400"},
        {"Assets:Disposal-Proceeds", "600"},
        {"Assets:Fixed-Assets", "-1000"}}},
      {"a negative value, scrapped at a cost",
       {kYear.last, A("-400"), A("-360"), A("-10")},
       {{"Assets:Accumulated-Depreciation", "-360"},
        {"Assets:Disposal-Proceeds", "-10"},
        {"Assets:Fixed-Assets", "400"},
        {"Income:Disposal-Gain-Loss", "-30"}}},
  };
  for (const auto& c : cases) {
    const auto entry = DisposalEntry("Lathe", c.disposal, kDefaultAccumulatedAccount, accounts);
    ASSERT_TRUE(entry) << c.what;
    EXPECT_EQ(entry->description, "Disposal of Lathe") << c.what;
    // Summed from the postings returned, not from the expected ones, so the balance is checked
    // apart from the table.
    Amount sum;
    for (const JournalPosting& posting : entry->postings) sum += posting.amount;
    // Must stop the test on a difference, since the loop below indexes both lists. The postings
    // are compared by position, so their order is checked too.
    ASSERT_EQ(entry->postings.size(), c.postings.size()) << c.what;
    for (std::size_t i = 0; i < c.postings.size(); ++i) {
      EXPECT_EQ(entry->postings[i].account, c.postings[i].first) << c.what;
      EXPECT_EQ(entry->postings[i].amount, A(c.postings[i].second)) << c.what;
    }
    EXPECT_EQ(sum, Amount()) << c.what;
  }
  // With nothing to post there is no entry at all, rather than an entry without postings.
  EXPECT_FALSE(DisposalEntry("Nothing", {kYear.last, A("0"), A("0"), A("0")},
                             kDefaultAccumulatedAccount, accounts));
}

// Each format writes a compound entry's postings in order, a credit as the others' credits are.
TEST(DisposalEntry, EveryFormatWritesItsPostings) {
  const CompoundEntry entry{kYear.last,
                            "Disposal of Van",
                            {{"Assets:Bank", A("1200")},
                             {"Assets:Vans", A("-1000")},
                             {"Income:Disposal-Gain-Loss", A("-200")}}};
  // One entry with a debit of 1200 and credits of 1000 and 200. Csv has a column for each side and
  // writes a credit there without its sign; Ledger and Beancount write one signed amount, and
  // Beancount adds the commodity after it.
  const struct {
    JournalFormat format;
    const char* commodity;
    const char* text;
  } cases[] = {
      {JournalFormat::Csv, "",
       "2024-12-31,Disposal of Van,Assets:Bank,1200.00,\n"
       "2024-12-31,Disposal of Van,Assets:Vans,,1000.00\n"
       "2024-12-31,Disposal of Van,Income:Disposal-Gain-Loss,,200.00\n"},
      {JournalFormat::Ledger, "",
       "2024-12-31 Disposal of Van\n    Assets:Bank  1200.00\n    Assets:Vans  -1000.00\n"
       "    Income:Disposal-Gain-Loss  -200.00\n\n"},
      {JournalFormat::Beancount, "EUR",
       "2024-12-31 * \"Disposal of Van\"\n  Assets:Bank  1200.00 EUR\n  Assets:Vans  -1000.00 EUR\n"
       "  Income:Disposal-Gain-Loss  -200.00 EUR\n\n"},
  };
  for (const auto& c : cases) {
    std::string out;
    MakeJournalWriter(c.format, c.commodity, "--currency")->AppendCompound(out, entry);
    EXPECT_EQ(out, c.text);
  }
}

// The sign of the charge picks the sides and the amount itself stays positive: a charge of -200
// debits the accumulated account and credits the expense with 200. A charge of zero makes no
// entry.
TEST(DepreciationEntry, DebitsTheExpenseUnlessTheChargeIsNegative) {
  const auto entry = DepreciationEntry(kYear, "Car", kDefaults, A("1600"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->date, kYear.last);
  EXPECT_EQ(entry->description, "Depreciation 2024: Car");
  EXPECT_EQ(entry->debitAccount, "Expenses:Depreciation");
  EXPECT_EQ(entry->creditAccount, "Assets:Accumulated-Depreciation");
  EXPECT_EQ(entry->amount, A("1600"));

  const auto swapped = DepreciationEntry(kYear, "Return", kFurniture, A("-200"));
  ASSERT_TRUE(swapped);
  EXPECT_EQ(swapped->debitAccount, "Assets:Accumulated-Furniture");
  EXPECT_EQ(swapped->creditAccount, "Expenses:Furniture");
  EXPECT_EQ(swapped->amount, A("200"));

  EXPECT_FALSE(DepreciationEntry(kYear, "Old", kDefaults, A("0")));
}

// The side is chosen from the group's sum after the merge, not asset by asset: Furniture comes to
// 0.91 - 200 = -199.09, so its accounts are swapped and the entry is for 199.09. "Even" has
// charges of 5 and -5 that cancel out, so it is left out just as "Old" is.
TEST(JournalGroups, OneEntryPerGroupWithACharge) {
  JournalGroups first;
  first.Add("Vehicles", kDefaults, A("2000"), "asset \"Car\" (line 2)");
  first.Add("Furniture", kFurniture, A("0.91"), "asset \"Desk\" (line 3)");
  first.Add("Old", kDefaults, A("0"), "asset \"Shed\" (line 4)");
  JournalGroups second;
  second.Add("Furniture", kFurniture, A("-200"), "asset \"Return\" (line 5)");
  second.Add("Vehicles", kDefaults, A("447.36"), "asset \"Van\" (line 6)");
  second.Add("Even", kDefaults, A("5"), "asset \"Up\" (line 7)");
  second.Add("Even", kDefaults, A("-5"), "asset \"Down\" (line 8)");
  first.Merge(second);
  const auto entries = first.Entries(kYear);
  ASSERT_EQ(entries.size(), 2u) << "groups that charge nothing have no entry";
  EXPECT_EQ(entries[0].group, "Vehicles");
  EXPECT_EQ(entries[0].entry.description, "Depreciation 2024: Vehicles");
  EXPECT_EQ(entries[0].entry.amount, A("2447.36"));
  EXPECT_EQ(entries[1].group, "Furniture");
  EXPECT_EQ(entries[1].entry.debitAccount, "Assets:Accumulated-Furniture");
  EXPECT_EQ(entries[1].entry.amount, A("199.09"));
}

// A group is placed by its first asset, even one that failed, as the report places it; its
// accounts are those of its first asset that did not fail, however the assets are cut into
// batches.
TEST(JournalGroups, AGroupIsPlacedByItsFirstAssetEvenOneThatFailed) {
  // The assets before the cut go to one batch and the rest to the other; 0 and 4 leave one of them
  // without these assets.
  for (int cut = 0; cut <= 4; ++cut) {
    JournalGroups before;
    JournalGroups after;
    // The return type must be written as a reference: without it the lambda would return a copy,
    // and what is added would be lost.
    const auto batch = [&](int position) -> JournalGroups& {
      return position < cut ? before : after;
    };
    // Include gives the group its place but no accounts. Those come with the Desk at position 3,
    // which for cuts 1 to 3 reaches `before` only through Merge.
    batch(0).Include("Furniture");
    batch(1).Add("Vehicles", kDefaults, A("100"), "asset \"Car\" (line 3)");
    batch(2).Include("Furniture");
    batch(3).Add("Furniture", kFurniture, A("5"), "asset \"Desk\" (line 5)");
    // With a cut of 0 this group even comes first in `before`, but it has no charge, so the two
    // entries expected are the same for each cut.
    before.Include("Only failed");
    before.Merge(after);
    const auto entries = before.Entries(kYear);
    ASSERT_EQ(entries.size(), 2u) << "cut at " << cut;
    EXPECT_EQ(entries[0].group, "Furniture") << "cut at " << cut;
    EXPECT_EQ(entries[0].entry.debitAccount, "Expenses:Furniture") << "cut at " << cut;
    EXPECT_EQ(entries[1].group, "Vehicles") << "cut at " << cut;
  }
}

// The group's message names its first asset and the first whose accounts differ, however the
// assets were cut into batches.
TEST(JournalGroups, AssetsOfOneGroupWithDifferentAccountsAreAnError) {
  // Differs from the defaults in the expense account alone, which must be enough to make the group
  // an error.
  const JournalAccounts other{"Expenses:Other", kDefaults.accumulated};
  // The Desk differs as well, but the message must name the Bus, the first that does. A cut of 2
  // is the hard case: the second batch starts with the Bus and sees only Bus against Desk, yet the
  // merged groups must report Car against Bus.
  const std::vector<std::pair<JournalAccounts, std::string>> assets = {
      {kDefaults, "asset \"Car\" (line 2)"},
      {kDefaults, "asset \"Van\" (line 3)"},
      {other, "asset \"Bus\" (line 4)"},
      {kFurniture, "asset \"Desk\" (line 5)"}};
  const std::string expected =
      "group \"Vehicles\" has assets of different accounts, so no one entry can post it: asset "
      "\"Car\" (line 2) posts to \"Expenses:Depreciation\" and "
      "\"Assets:Accumulated-Depreciation\", asset \"Bus\" (line 4) to \"Expenses:Other\" and "
      "\"Assets:Accumulated-Depreciation\"";
  for (std::size_t cut = 0; cut <= assets.size(); ++cut) {
    JournalGroups before;
    JournalGroups after;
    for (std::size_t i = 0; i < assets.size(); ++i) {
      (i < cut ? before : after).Add("Vehicles", assets[i].first, A("1"), assets[i].second);
    }
    before.Merge(after);
    // Add and Merge stand outside the try, so a conflict must be kept by them and thrown only when
    // Entries is called; an exception from either would fail the test.
    try {
      before.Entries(kYear);
      ADD_FAILURE() << "no error, cut at " << cut;
    } catch (const UsageError& error) {
      EXPECT_EQ(error.what(), expected) << "cut at " << cut;
    }
  }
}

}  // namespace
