// SPDX-License-Identifier: GPL-3.0-or-later
// A beancount journal: each entry a transaction of two postings in one currency, which
// bean-check accepts once the user's own file opens the accounts.
#pragma once

#include <string>

#include "journal/journal_writer.h"

namespace depreciation {

class BeancountJournal final : public JournalWriter {
 public:
  // ConversionError naming `currencyField` unless `currency` is a beancount currency: a capital
  // letter, then up to 22 of capitals, digits and ' . _ -, then a capital or a digit.
  BeancountJournal(std::string_view currency, std::string_view currencyField);

  // UTF-8 without control characters (C1 too); quotes and backslashes are escaped.
  void CheckName(std::string_view name, std::string_view field) const override;
  // Assets, Liabilities, Equity, Income or Expenses, then one or more components after ":", each
  // beginning with a capital or a digit and holding letters, digits and "-"; beyond ASCII, as
  // bean-check reads them, beginning with an upper-case letter or a digit of any script and
  // holding letters, marks and digits (so "Expenses:Équipement", never "Expenses:équipement").
  void CheckAccount(std::string_view account, std::string_view field) const override;
  void Append(std::string& out, const JournalEntry& entry) const override;
  void AppendCompound(std::string& out, const CompoundEntry& entry) const override;

 private:
  std::string currency_;
};

}  // namespace depreciation
