// SPDX-License-Identifier: GPL-3.0-or-later
// A plain-text journal that ledger and hledger both read as it is: each entry a line of its date
// and description, then its two postings indented, two blanks between account and amount.
#pragma once

#include <string>

#include "journal/journal_writer.h"

namespace depreciation {

class LedgerJournal final : public JournalWriter {
 public:
  // `commodity` is written after every amount; empty for none. ConversionError naming
  // `commodityField` for one with a quote or a control character.
  LedgerJournal(std::string_view commodity, std::string_view commodityField);

  // No control character, and no ";", which hledger takes for the start of a comment even
  // escaped.
  void CheckName(std::string_view name, std::string_view field) const override;
  // Also no two blanks in a row (they end an account), no blank at either end, no ";", and no
  // brackets around it (a virtual posting) or status mark before it.
  void CheckAccount(std::string_view account, std::string_view field) const override;
  // ledger reads years from 1400 on.
  int EarliestYear() const override { return 1400; }
  void Append(std::string& out, const JournalEntry& entry) const override;
  void AppendCompound(std::string& out, const CompoundEntry& entry) const override;

 private:
  std::string amountSuffix_;  // " EUR", " \"AB 1\"", or empty
};

}  // namespace depreciation
