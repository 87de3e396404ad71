// SPDX-License-Identifier: GPL-3.0-or-later
// The register run: reads a register (CSV or a workbook's first sheet) record by record, works out
// its assets in batches on a pool of worker threads, and writes the batches in the order of the
// file, holding only a few batches at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "io/byte_source.h"
#include "io/output_file.h"
#include "register/register_batch.h"
#include "register/register_records.h"
#include "rows/row_writer.h"

namespace depreciation {

// What a run does with a register's assets: works out each batch on a worker thread, handing
// its parts on as they fill, then writes the parts and takes each batch's sums in the order of
// the file on one thread.
class AssetJob {
 public:
  virtual ~AssetJob() = default;
  // Once the headings are known to do, before any batch.
  virtual void Begin(const RegisterRecords& records) = 0;
  // Any thread, several at once: `assets` into `result`, parts of about kPartBytes handed to
  // `ready` on the way. `list` and `rows` (of the register's columns) are the thread's working
  // memory.
  virtual void WorkOut(const std::vector<AssetRecord>& assets, const BatchSettings& batch,
                       MemoryList& list, RowBatch& rows, BatchResult& result,
                       const PartReady& ready) const = 0;
  // The parts in order, on one thread, each before its messages are written.
  virtual void Write(EncodedRows& encoded) = 0;
  // Each batch's totals and sums (none unless WorkOut made them) in order, after its parts.
  virtual void Take(const YearTotals& totals, BatchSums* sums) = 0;
  // Whether its parts hold schedule rows, so that a batch's size is bounded by the rows its
  // assets may have; a job that writes a line or less an asset has batches of full size.
  virtual bool WritesScheduleRows() const { return true; }
};

struct RegisterSettings {
  BatchSettings batch;
  RegisterReading reading;  // its file name, if empty, is the batch's
  unsigned jobs = 1;        // worker threads
};

struct RegisterSummary {
  std::size_t assets = 0;
  std::size_t failed = 0;
  // What keeps the Total row out: a sum past the range of amounts, or a figure the output cannot
  // hold; its message names the Total's year.
  std::optional<std::string> totalProblem;
};

// Reads the register and hands its assets to `job` batch by batch, the failed assets' messages
// to `errors`, holding a bounded amount of memory. UsageError when the input cannot be read, is
// empty or its headings do not do; InputError when a later read fails; what `job` throws.
RegisterSummary RunAssets(ByteSource& input, const RegisterSettings& settings, AssetJob& job,
                          const Output& errors);

// Writes the rows, with the register's columns, through `writer` and the failed assets'
// messages to `errors`, which should never throw; with one year's rows, a Total row after them.
// Holds a bounded amount of memory, whatever the register's assets, lives and names. UsageError
// when the input cannot be read, is empty or its headings do not do; InputError when a later read
// fails, OutputError when a write fails.
RegisterSummary RunRegister(ByteSource& input, const RegisterSettings& settings, RowWriter& writer,
                            const Output& errors);

}  // namespace depreciation
