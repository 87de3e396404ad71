// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/ledger_journal.h"

#include "journal/journal_text.h"

namespace depreciation {
namespace {

constexpr std::string_view kFormatName = "a ledger journal";

// Characters that end or change an unquoted commodity in ledger or hledger.
constexpr std::string_view kQuotedCommodityCharacters = "0123456789 -+.,;:?!*/^&|=<>{}[]()@'~";

// ledger refuses a whole file with a line of 4,096 bytes or more. A description is a name after
// at most 84 bytes of date and lead ("2024-12-31 Depreciation 2024: "), a posting line an account
// between 4 blanks and at most 2 + 21 + 43 bytes of amount and commodity, so these keep every
// line within 4,095 bytes.
constexpr std::size_t kLongestName = 4000;
constexpr std::size_t kLongestAccount = 4000;
constexpr std::size_t kLongestCommodity = 40;

}  // namespace

LedgerJournal::LedgerJournal(std::string_view commodity, std::string_view commodityField) {
  if (commodity.empty()) return;
  RefuseControlCharacters(commodityField, commodity, kFormatName);
  if (commodity.find('"') != std::string_view::npos) {
    RefuseJournalText(commodityField, commodity, "holds a quote, which no ledger commodity may");
  }
  if (commodity.find(';') != std::string_view::npos) {
    RefuseJournalText(commodityField, commodity,
                      "holds \";\", which begins a comment in hledger, even in quotes");
  }
  if (commodity.find('\\') != std::string_view::npos) {
    RefuseJournalText(commodityField, commodity,
                      "holds a backslash, which ledger drops from a commodity");
  }
  RefuseUnicodeSpaces(commodityField, commodity);
  RefuseLongText(commodityField, commodity, kLongestCommodity, kFormatName);
  const bool quoted = commodity.find_first_of(kQuotedCommodityCharacters) != std::string_view::npos;
  amountSuffix_ = ' ';
  if (quoted) amountSuffix_ += '"';
  amountSuffix_ += commodity;
  if (quoted) amountSuffix_ += '"';
}

void LedgerJournal::CheckName(std::string_view name, std::string_view field) const {
  RefuseControlCharacters(field, name, kFormatName);
  if (name.find(';') != std::string_view::npos) {
    RefuseJournalText(field, name, "holds \";\", which ends a description in hledger");
  }
  if (EndsWithSpace(name)) {
    RefuseJournalText(field, name, "ends with a blank, which hledger drops from a description");
  }
  RefuseLongText(field, name, kLongestName, kFormatName);
}

void LedgerJournal::CheckAccount(std::string_view account, std::string_view field) const {
  RefuseControlCharacters(field, account, kFormatName);
  const auto refuse = [&](std::string_view why) { RefuseJournalText(field, account, why); };
  if (account.empty()) refuse("is no account name");
  if (account.find(';') != std::string_view::npos) refuse("holds \";\", which begins a comment");
  if (account.find("  ") != std::string_view::npos) {
    refuse("holds two blanks in a row, which end an account name");
  }
  if (account.front() == ' ' || account.back() == ' ') refuse("begins or ends with a blank");
  if (account.front() == '(' || account.front() == '[' || account.back() == ')' ||
      account.back() == ']') {
    refuse("is in brackets, which make a virtual posting");
  }
  if (account.front() == '*' || account.front() == '!') {
    refuse(R"(begins with a status mark ("*" or "!"))");
  }
  if (account.front() == ':' || account.back() == ':' ||
      account.find("::") != std::string_view::npos) {
    refuse("has an empty component (a \":\" at either end or two in a row), which ledger drops");
  }
  RefuseUnicodeSpaces(field, account);
  RefuseLongText(field, account, kLongestAccount, kFormatName);
}

void LedgerJournal::Append(std::string& out, const JournalEntry& entry) const {
  const std::string amount = PlainAmount(entry.amount);
  out += IsoDate(entry.date);
  out += ' ';
  // Only an empty name leaves a blank at the end, which no reader keeps: write what is read.
  std::string_view description = entry.description;
  while (!description.empty() && description.back() == ' ') description.remove_suffix(1);
  out += description;
  out += "\n    ";
  out += entry.debitAccount;
  out += "  ";
  out += amount;
  out += amountSuffix_;
  out += "\n    ";
  out += entry.creditAccount;
  out += "  -";
  out += amount;
  out += amountSuffix_;
  out += "\n\n";
}

void LedgerJournal::AppendCompound(std::string& out, const CompoundEntry& entry) const {
  out += IsoDate(entry.date);
  out += ' ';
  out += entry.description;
  for (const JournalPosting& posting : entry.postings) {
    out += "\n    ";
    out += posting.account;
    out += "  ";
    out += PlainAmount(posting.amount);
    out += amountSuffix_;
  }
  out += "\n\n";
}

}  // namespace depreciation
