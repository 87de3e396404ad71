// SPDX-License-Identifier: GPL-3.0-or-later
// The register run: reads a register (CSV or a workbook's first sheet) record by record, works out
// its assets in batches on a pool of worker threads, and writes the batches in the order of the
// file, holding only a few batches at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "byte_source.h"
#include "output_file.h"
#include "register_batch.h"
#include "register_records.h"
#include "row_writer.h"

namespace depreciation {

// What a run does with a register's assets: works out each batch on a worker thread, then
// takes the batches in the order of the file on one thread.
class AssetJob {
 public:
  virtual ~AssetJob() = default;
  // Once the headings are known to do, before any batch.
  virtual void Begin(const RegisterRecords& records) = 0;
  // Any thread, several at once; `list` is the thread's working memory.
  virtual std::unique_ptr<BatchOutcome> WorkOut(const std::vector<AssetRecord>& assets,
                                                const BatchSettings& batch,
                                                MemoryList& list) const = 0;
  // The batches in order, on one thread, before their messages are written.
  virtual void Take(BatchOutcome& outcome) = 0;
};

struct RegisterSettings {
  BatchSettings batch;
  RegisterReading reading;  // its file name, if empty, is the batch's
  unsigned jobs = 1;        // worker threads
};

struct RegisterSummary {
  std::size_t assets = 0;
  std::size_t failed = 0;
  std::optional<std::string> totalsOverflow;  // the message of a Total past the range of amounts
};

// Reads the register and hands its assets to `job` batch by batch, the failed assets' messages
// to `errors`. UsageError when the input cannot be read, is empty or its headings do not do;
// InputError when a later read fails; what `job` throws.
RegisterSummary RunAssets(ByteSource& input, const RegisterSettings& settings, AssetJob& job,
                          const Output& errors);

// Writes the rows, with the register's columns, through `writer` and the failed assets'
// messages to `errors`; with one year's rows, a Total row after them. UsageError when the input
// cannot be read, is empty or its headings do not do; InputError when a later read fails,
// OutputError when a write fails.
RegisterSummary RunRegister(ByteSource& input, const RegisterSettings& settings, RowWriter& writer,
                            const Output& errors);

}  // namespace depreciation
