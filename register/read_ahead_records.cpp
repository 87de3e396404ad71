// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/read_ahead_records.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

#include "io/io_errors.h"

namespace depreciation {
// Reads a register on a thread of its own, which fills batches and queues them while Next hands
// out records one at a time. The queue, its byte count and the end, failure and stop flags are
// shared under mutex_, and changed_ wakes whichever side is waiting. Next takes a whole batch
// under the lock and then serves from current_ without it.
ReadAheadRecords::ReadAheadRecords(std::unique_ptr<RegisterRecords> records)
    : records_(std::move(records)) {
  try {
    reader_ = std::thread([this] { ReadOn(); });
  } catch (const std::system_error& error) {
    throw ResourceError(std::string("cannot start the thread that reads the register ahead: ") +
                        error.what());
  }
}

// The flag must be set before the join, or a reader waiting for room would never wake. It is
// looked at only between batches, so a batch being read is finished first.
ReadAheadRecords::~ReadAheadRecords() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  reader_.join();
}

std::size_t ReadAheadRecords::HeldBytes(const AssetRecord& asset) {
  return asset.name.size() + asset.purchaseDate.size() + asset.value.size() +
         asset.lifeTime.size() + asset.residual.size() + asset.disposalDate.size() +
         asset.group.size() + asset.expenseAccount.size() + asset.accumulatedAccount.size() +
         (asset.fault ? asset.fault->size() : 0) + sizeof(AssetRecord);
}

std::size_t ReadAheadRecords::MostBytesHeld() const {
  const std::lock_guard lock(mutex_);
  return mostBytesHeld_;
}

void ReadAheadRecords::ReadOn() {
  try {
    for (;;) {
      Batch batch;
      batch.records.resize(kRecordsPerBatch);
      std::size_t count = 0;
      bool more = true;
      // The size is tested before each record, so a batch may pass kBatchBytes by its last record.
      while (count < kRecordsPerBatch && batch.bytes < kBatchBytes) {
        if (!records_->Next(batch.records[count])) {
          more = false;
          break;
        }
        batch.bytes += HeldBytes(batch.records[count]);
        ++count;
      }
      batch.records.resize(count);
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] {
        // An empty queue takes a batch of any size; otherwise one larger than kBytesAhead could
        // never be queued.
        return stopping_ || ready_.empty() ||
               (ready_.size() < kBatchesAhead && readyBytes_ < kBytesAhead);
      });
      if (stopping_) return;
      const bool last = !more;
      if (count > 0) {
        readyBytes_ += batch.bytes;
        mostBytesHeld_ = std::max(mostBytesHeld_, readyBytes_);
        ready_.push_back(std::move(batch));
      }
      // Set under the same lock as the last push, so Next cannot find the queue empty and wait for
      // a batch that will not come.
      ended_ = last;
      changed_.notify_all();
      if (last) return;
    }
  } catch (...) {
    const std::lock_guard lock(mutex_);
    failure_ = std::current_exception();
    changed_.notify_all();
  }
}

bool ReadAheadRecords::Next(AssetRecord& asset) {
  if (next_ == current_.size()) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !ready_.empty() || ended_ || failure_; });
    // Batches queued before a failure are still handed out; the exception is rethrown only when
    // none is left.
    if (ready_.empty()) {
      if (failure_) std::rethrow_exception(failure_);
      return false;
    }
    readyBytes_ -= ready_.front().bytes;
    current_ = std::move(ready_.front().records);
    ready_.pop_front();
    next_ = 0;
    changed_.notify_all();
  }
  std::swap(asset, current_[next_++]);
  return true;
}

}  // namespace depreciation
