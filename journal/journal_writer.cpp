// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_writer.h"

#include "journal/beancount_journal.h"
#include "journal/csv_journal.h"
#include "journal/journal_text.h"
#include "journal/ledger_journal.h"

namespace depreciation {

// Chooses the writer of a format and passes the commodity and its field name to the ledger or
// beancount constructor. CSV leaves the switch instead, because its writer takes no commodity and
// a given one has to be refused first.
std::unique_ptr<JournalWriter> MakeJournalWriter(JournalFormat format, std::string_view commodity,
                                                 std::string_view commodityField) {
  switch (format) {
    case JournalFormat::Ledger:
      return std::make_unique<LedgerJournal>(commodity, commodityField);
    case JournalFormat::Beancount:
      return std::make_unique<BeancountJournal>(commodity, commodityField);
    case JournalFormat::Csv:
      break;
  }
  // CSV amounts are plain numbers; the commodity is the importing program's setting.
  if (!commodity.empty()) {
    // This call does not return, so the CSV writer below is reached only with an empty commodity.
    RefuseJournalText(commodityField, commodity,
                      "is for the ledger and beancount journals; CSV amounts are plain numbers");
  }
  return std::make_unique<CsvJournal>();
}

}  // namespace depreciation
