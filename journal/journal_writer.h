// SPDX-License-Identifier: GPL-3.0-or-later
// Journal entries written for an accounting program: CSV for any program's import, a plain-text
// journal that ledger and hledger read, or a beancount journal. A name or account that a format
// cannot carry so that it reads back as written is refused, never written to mean something else.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "journal/journal_entry.h"

namespace depreciation {

enum class JournalFormat { Csv, Ledger, Beancount };

class JournalWriter {
 public:
  virtual ~JournalWriter() = default;

  // The text before the first entry: CSV's heading line, nothing for the others.
  virtual std::string_view Preamble() const { return {}; }

  // ConversionError, naming `field` and the text, unless `name` can be part of a description.
  virtual void CheckName(std::string_view name, std::string_view field) const = 0;
  // ConversionError, naming `field` and the text, unless `account` is an account of the format.
  virtual void CheckAccount(std::string_view account, std::string_view field) const = 0;
  // The first year whose dates the format can carry.
  virtual int EarliestYear() const { return 1; }

  // The entry, its name and accounts checked before; a blank line between entries of the
  // plain-text journals.
  virtual void Append(std::string& out, const JournalEntry& entry) const = 0;
  // The same for an entry of any number of postings, in their order.
  virtual void AppendCompound(std::string& out, const CompoundEntry& entry) const = 0;
};

// The writer of `format`, putting `commodity` (empty: none) on every amount. ConversionError,
// naming `commodityField` and the text, for a commodity the format cannot carry, and for none at
// all in beancount, which needs one.
std::unique_ptr<JournalWriter> MakeJournalWriter(JournalFormat format, std::string_view commodity,
                                                 std::string_view commodityField);

}  // namespace depreciation
