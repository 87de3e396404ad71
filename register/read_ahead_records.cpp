// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/read_ahead_records.h"

#include <utility>

namespace depreciation {
namespace {

constexpr std::size_t kRecordsPerBatch = 256;
constexpr std::size_t kBatchesAhead = 8;

}  // namespace

ReadAheadRecords::ReadAheadRecords(std::unique_ptr<RegisterRecords> records)
    : records_(std::move(records)), reader_([this] { ReadOn(); }) {}

ReadAheadRecords::~ReadAheadRecords() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  reader_.join();
}

void ReadAheadRecords::ReadOn() {
  try {
    for (;;) {
      std::vector<AssetRecord> batch(kRecordsPerBatch);
      std::size_t count = 0;
      while (count < batch.size() && records_->Next(batch[count])) ++count;
      batch.resize(count);
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || ready_.size() < kBatchesAhead; });
      if (stopping_) return;
      const bool last = count < kRecordsPerBatch;
      if (count > 0) ready_.push_back(std::move(batch));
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
    if (ready_.empty()) {
      if (failure_) std::rethrow_exception(failure_);
      return false;
    }
    current_ = std::move(ready_.front());
    ready_.pop_front();
    next_ = 0;
    changed_.notify_all();
  }
  std::swap(asset, current_[next_++]);
  return true;
}

}  // namespace depreciation
