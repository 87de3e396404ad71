// SPDX-License-Identifier: GPL-3.0-or-later
// The depreciation journal of a register for a fiscal year: one entry per asset with a charge,
// written as the assets are worked out, or with a group one entry per group once all are summed.
#pragma once

#include "io/byte_source.h"
#include "io/output_file.h"
#include "journal/journal_writer.h"
#include "register/depreciation_journal.h"
#include "register/fiscal_year.h"
#include "register/register_run.h"

namespace depreciation {

// Works out every asset as the register does and writes its charge in `year` through `writer`
// to `out`, posted to the asset's Expense Account and Accumulated Account, or to `defaults` where
// the register has no such column or an empty cell. An asset disposed of in the year has entries
// of its own on the disposal's date, never in a group's: its charge, then its disposal (to its
// Asset Account and Proceeds Account, or `disposalDefaults`); with a group, after the groups'. An
// asset whose name or accounts the format cannot carry fails as any asset does. With a group: what
// JournalGroups::Entries throws, and ConversionError for a group's name the format cannot carry,
// before anything is written.
RegisterSummary RunJournal(ByteSource& input, const RegisterSettings& settings,
                           const FiscalYear& year, const JournalWriter& writer,
                           const JournalAccounts& defaults,
                           const DisposalAccounts& disposalDefaults, const Output& out,
                           const Output& errors);

}  // namespace depreciation
