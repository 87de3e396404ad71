// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the files a run writes beside --output FILE, and which of them it may replace.
#pragma once

#include "io/replaced_file.h"

namespace depreciation {

// A workbook: `.xlsx-XXXXXX` while it is written where it cannot be nameless; a failed run's
// assets in STEM.incomplete.xlsx, replacing only a workbook that this program wrote, or else
// in incomplete-XXXXXX.xlsx.
ReplacementNames WorkbookNames();

// A journal: `.journal-XXXXXX` while it is written; a failed run keeps none.
ReplacementNames JournalNames();

// Whether the open file is a workbook as this program writes them: a zip archive whose first
// part is [Content_Types].xml.
bool IsWorkbookWeWrite(int descriptor);

}  // namespace depreciation
