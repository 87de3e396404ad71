// SPDX-License-Identifier: GPL-3.0-or-later
// The register run: reads a CSV register record by record, works out its assets in batches on
// a pool of worker threads, and hands the batches to a sink in the order of the file, holding
// only a few batches at a time.
#pragma once

#include <cstddef>
#include <string>

#include "byte_source.h"
#include "register_batch.h"

namespace depreciation {

// Where the run's output goes.
class RegisterSink {
 public:
  virtual ~RegisterSink() = default;
  // Once the headings are known to do, before any batch.
  virtual void Begin() = 0;
  // Each batch's rows and messages, in the order of the file.
  virtual void Write(const BatchResult& batch) = 0;
  // After the last batch; `totals` only when one year's rows are written.
  virtual void Finish(const YearTotals* totals) = 0;
};

struct RegisterSettings {
  BatchSettings batch;
  unsigned jobs = 1;  // worker threads
};

struct RegisterSummary {
  std::size_t assets = 0;
  std::size_t failed = 0;
  std::string totalsOverflow;  // the message of a Total past the range of amounts
};

// UsageError when the input cannot be read, is empty or its headings do not do; OutputError
// when a later read or a write fails.
RegisterSummary RunRegister(ByteSource& input, const RegisterSettings& settings,
                            RegisterSink& sink);

}  // namespace depreciation
