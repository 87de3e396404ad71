// SPDX-License-Identifier: GPL-3.0-or-later
// A journal as CSV for any accounting program's import: the heading line
// Date,Description,Account,Debit,Credit, then one line per posting, RFC 4180 quoting, LF ends.
#pragma once

#include "journal/journal_writer.h"

namespace depreciation {

class CsvJournal final : public JournalWriter {
 public:
  std::string_view Preamble() const override;
  // CSV quoting carries any text.
  void CheckName(std::string_view, std::string_view) const override {}
  void CheckAccount(std::string_view account, std::string_view field) const override;
  void Append(std::string& out, const JournalEntry& entry) const override;
  void AppendCompound(std::string& out, const CompoundEntry& entry) const override;
};

}  // namespace depreciation
