// SPDX-License-Identifier: GPL-3.0-or-later
// The window's exports, written by the command line's own writers and runs and put in place by
// the same safe replacement: a failed export leaves the file it would replace as it was.
#pragma once

#include <QString>

#include <functional>
#include <string>

#include "io/output_file.h"
#include "io/replaced_file.h"
#include "journal/journal_writer.h"
#include "rows/output_format.h"
#include "schedule/calculation_rules.h"
#include "schedule/list_items.h"
#include "schedule/memory_list.h"
#include "window/register_computation.h"

namespace depreciation {

// The format a file's name asks for: .csv, .xlsx, anything else the aligned table.
OutputFormat FormatOfFileName(const QString& path);
JournalFormat JournalFormatOfFileName(const QString& path);

// Writes `path` through `write` (to `out` for text, into the workbook's temporary file for
// xlsx) and puts it in place once `write` has returned; UsageError, InputError or OutputError
// with the file left as it was. `inputDescriptor` is a file it must never replace, or -1.
void ExportFile(const std::string& path, OutputFormat format, int inputDescriptor,
                const std::function<void(const Output& out, const ReplacedFile* workbook)>& write);

// One asset's schedule, as `depreciation-schedule --date ... --value ... --life ...` writes it
// with the same rules: ScheduleError when the calculation fails (nothing is written then).
void ExportSchedule(const std::string& path, OutputFormat format, InputFields& fields,
                    const CalculationRules& rules);

// The register's runs into `path`, as `depreciation-schedule register|report|journal` write them
// for the same file and options; the summary tells the failed assets.
RegisterSummary ExportRegisterSchedules(const std::string& path, OutputFormat format,
                                        const RegisterRequest& request);
RegisterSummary ExportReport(const std::string& path, OutputFormat format,
                             const RegisterRequest& request);
RegisterSummary ExportJournal(const std::string& path, JournalFormat format,
                              const RegisterRequest& request);

}  // namespace depreciation
