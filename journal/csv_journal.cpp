// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/csv_journal.h"

#include "csv/csv_text.h"
#include "journal/journal_text.h"

namespace depreciation {
namespace {

void AppendPosting(std::string& out, const std::string& date, const JournalEntry& entry,
                   const std::string& account, const std::string& debit,
                   const std::string& credit) {
  out += date;
  out += ',';
  AppendCsvField(out, entry.description);
  out += ',';
  AppendCsvField(out, account);
  out += ',';
  out += debit;
  out += ',';
  out += credit;
  out += '\n';
}

}  // namespace

std::string_view CsvJournal::Preamble() const { return "Date,Description,Account,Debit,Credit\n"; }

void CsvJournal::CheckAccount(std::string_view account, std::string_view field) const {
  // An account is looked up by its name: a line end in one would be a different name to most.
  RefuseControlCharacters(field, account, "an account name");
}

void CsvJournal::Append(std::string& out, const JournalEntry& entry) const {
  const std::string date = IsoDate(entry.date);
  const std::string amount = PlainAmount(entry.amount);
  AppendPosting(out, date, entry, entry.debitAccount, amount, "");
  AppendPosting(out, date, entry, entry.creditAccount, "", amount);
}

}  // namespace depreciation
