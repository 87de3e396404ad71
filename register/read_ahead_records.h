// SPDX-License-Identifier: GPL-3.0-or-later
// Records read ahead on a thread of their own, a few batches and a few hundred kilobytes of
// texts at most: a workbook's XML takes longer to read than its assets take to work out, so its
// reading goes on while they are.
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
  // A batch ends after kRecordsPerBatch records or kBatchBytes of their texts; batches are read
  // ahead while those waiting hold less than kBytesAhead.
  static constexpr std::size_t kRecordsPerBatch = 256;
  static constexpr std::size_t kBatchBytes = std::size_t{64} * 1024;
  static constexpr std::size_t kBatchesAhead = 8;
  static constexpr std::size_t kBytesAhead = std::size_t{512} * 1024;

  // ResourceError, naming the thread, when the thread that reads ahead cannot start.
  explicit ReadAheadRecords(std::unique_ptr<RegisterRecords> records);
  ~ReadAheadRecords() override;
  ReadAheadRecords(const ReadAheadRecords&) = delete;
  ReadAheadRecords& operator=(const ReadAheadRecords&) = delete;

  // The next record; a read's failure on the thread is thrown here, in its place.
  bool Next(AssetRecord& asset) override;
  const std::string& Place() const override { return records_->Place(); }
  const RegisterColumns& Columns() const override { return records_->Columns(); }

  // The bytes a record holds, its texts and itself.
  static std::size_t HeldBytes(const AssetRecord& asset);
  // The most the batches waiting have held at once.
  std::size_t MostBytesHeld() const;

 private:
  struct Batch {
    std::vector<AssetRecord> records;
    std::size_t bytes = 0;
  };
  void ReadOn();

  std::unique_ptr<RegisterRecords> records_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch> ready_;
  std::size_t readyBytes_ = 0;
  std::size_t mostBytesHeld_ = 0;
  std::vector<AssetRecord> current_;
  std::size_t next_ = 0;
  bool ended_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread reader_;  // started once the rest is made
};

}  // namespace depreciation
