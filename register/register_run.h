// SPDX-License-Identifier: GPL-3.0-or-later
// The register run: reads a CSV register record by record, works out its assets in batches on
// a pool of worker threads, and writes the batches in the order of the file, holding only a few
// batches at a time.
#pragma once

#include <cstddef>
#include <string>

#include "byte_source.h"
#include "output_file.h"
#include "register_batch.h"
#include "row_writer.h"

namespace depreciation {

struct RegisterSettings {
  BatchSettings batch;
  unsigned jobs = 1;  // worker threads
};

struct RegisterSummary {
  std::size_t assets = 0;
  std::size_t failed = 0;
  std::optional<std::string> totalsOverflow;  // the message of a Total past the range of amounts
};

// Writes the rows, with the register's columns, through `writer` and the failed assets'
// messages to `errors`; with one year's rows, a Total row after them. UsageError when the input
// cannot be read, is empty or its headings do not do; InputError when a later read fails,
// OutputError when a write fails.
RegisterSummary RunRegister(ByteSource& input, const RegisterSettings& settings, RowWriter& writer,
                            const Output& errors);

}  // namespace depreciation
