// SPDX-License-Identifier: GPL-3.0-or-later
// A plain-text journal that ledger and hledger both read as it is: each entry a line of its date
// and description, then its two postings indented, two blanks between account and amount.
#pragma once

#include <string>

#include "journal/journal_writer.h"

namespace depreciation {

class LedgerJournal final : public JournalWriter {
 public:
  // `commodity` is written after every amount, in quotes unless a plain word; empty for none.
  // ConversionError naming `commodityField` for one with a quote, a ";" (a comment even in
  // quotes), a backslash (which ledger drops), a control character or a space other than the
  // blank, or of over 40 bytes.
  LedgerJournal(std::string_view commodity, std::string_view commodityField);

  // UTF-8 without control characters (C1 too), no ";", which hledger takes for the start of a
  // comment even escaped, no blank at the end, which both readers drop, and at most 4,000 bytes
  // (ledger refuses a whole file with a line of 4,096 bytes or more).
  void CheckName(std::string_view name, std::string_view field) const override;
  // Also no two blanks in a row (they end an account), no blank at either end, no ";", no
  // brackets around it (a virtual posting) or status mark before it, no empty component (ledger
  // reads "Expenses::A" as "Expenses:A"), and no space other than the blank or line or
  // paragraph separator (hledger reads U+00A0 as a blank); at most 4,000 bytes.
  void CheckAccount(std::string_view account, std::string_view field) const override;
  // ledger reads years from 1400 on.
  int EarliestYear() const override { return 1400; }
  void Append(std::string& out, const JournalEntry& entry) const override;
  void AppendCompound(std::string& out, const CompoundEntry& entry) const override;

 private:
  std::string amountSuffix_;  // " EUR", " \"AB 1\"", or empty
};

}  // namespace depreciation
