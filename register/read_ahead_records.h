// SPDX-License-Identifier: GPL-3.0-or-later
// Records read ahead on a thread of their own, a few batches at most: a workbook's XML takes
// longer to read than its assets take to work out, so its reading goes on while they are.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "register/register_records.h"

namespace depreciation {

class ReadAheadRecords final : public RegisterRecords {
 public:
  explicit ReadAheadRecords(std::unique_ptr<RegisterRecords> records);
  ~ReadAheadRecords() override;
  ReadAheadRecords(const ReadAheadRecords&) = delete;
  ReadAheadRecords& operator=(const ReadAheadRecords&) = delete;

  // The next record; a read's failure on the thread is thrown here, in its place.
  bool Next(AssetRecord& asset) override;
  const std::string& Place() const override { return records_->Place(); }
  const RegisterColumns& Columns() const override { return records_->Columns(); }

 private:
  void ReadOn();

  std::unique_ptr<RegisterRecords> records_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<AssetRecord>> ready_;
  std::vector<AssetRecord> current_;
  std::size_t next_ = 0;
  bool ended_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread reader_;  // last: it starts once the rest is made
};

}  // namespace depreciation
