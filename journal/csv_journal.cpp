// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/csv_journal.h"

#include "csv/csv_text.h"
#include "journal/journal_text.h"

namespace depreciation {
namespace {

// Writes each posting as one CSV line, with the amount under Debit or Credit and the other column
// empty. Both append methods format the date and amount once per entry or posting and pass them
// here. Only the description and account go through AppendCsvField, since dates and plain amounts
// hold no comma, quote or line end.
void AppendPosting(std::string& out, const std::string& date, const std::string& description,
                   const std::string& account, const std::string& debit,
                   const std::string& credit) {
  out += date;
  out += ',';
  AppendCsvField(out, description);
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
  AppendPosting(out, date, entry.description, entry.debitAccount, amount, "");
  AppendPosting(out, date, entry.description, entry.creditAccount, "", amount);
}

void CsvJournal::AppendCompound(std::string& out, const CompoundEntry& entry) const {
  const std::string date = IsoDate(entry.date);
  for (const JournalPosting& posting : entry.postings) {
    // The column tells the side, so the sign is dropped: -250.00 goes out as 250.00 under Credit.
    const std::string amount = PlainAmount(Magnitude(posting.amount));
    const bool debit = !posting.amount.IsNegative();
    AppendPosting(out, date, entry.description, posting.account, debit ? amount : "",
                  debit ? "" : amount);
  }
}

}  // namespace depreciation
