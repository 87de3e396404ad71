// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/sheet_check.h"

#include <system_error>
#include <utility>
#include <vector>

namespace depreciation {
namespace {

// Reads `entry` to its end, unkept, until `stopping`.
void ReadThrough(const ZipArchive& archive, const std::string& entry, std::uint64_t mostBytes,
                 const std::atomic<bool>& stopping) {
  const auto source = archive.Open(entry, mostBytes);
  std::vector<char> piece(std::size_t{1} << 16);
  // The flag is looked at between reads, so a stop waits for the read in progress but not for the
  // whole entry.
  while (!stopping.load(std::memory_order_relaxed) &&
         source->Read(piece.data(), piece.size()) > 0) {
  }
}

}  // namespace

SheetCheck::SheetCheck(const ZipArchive& archive, std::string entry, std::uint64_t mostBytes)
    : second_(archive.Reopen()), entry_(std::move(entry)), mostBytes_(mostBytes) {
  if (second_ != nullptr) {
    try {
      thread_ = std::thread([this] { Run(); });
      return;
    } catch (const std::system_error&) {
      second_.reset();  // no thread: checked at once
    }
  }
  // On the caller's thread a failure leaves the constructor itself, so failure_ stays null and a
  // later Wait returns at once.
  ReadThrough(archive, entry_, mostBytes_, stopping_);
  done_ = true;
}

SheetCheck::~SheetCheck() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

void SheetCheck::Run() {
  std::exception_ptr failure;
  try {
    ReadThrough(*second_, entry_, mostBytes_, stopping_);
  } catch (...) {
    // An exception leaving a thread's function would end the program, so it is kept for Wait to
    // rethrow.
    failure = std::current_exception();
  }
  // Under the mutex, a Wait between testing done_ and sleeping cannot miss the notice, and it
  // finds failure_ already set.
  const std::lock_guard lock(mutex_);
  failure_ = failure;
  done_ = true;
  ended_.notify_all();
}

void SheetCheck::Wait() {
  std::unique_lock lock(mutex_);
  ended_.wait(lock, [this] { return done_.load(); });
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace depreciation
