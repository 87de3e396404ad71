// SPDX-License-Identifier: GPL-3.0-or-later
// A sheet's entry read through and checked (its CRC-32, its expansion within the limits) beside
// the parsing of its rows, by a second reader of the archive on a thread of its own: a row read
// from the sheet is trusted only once all of it has passed. Where the archive cannot be read
// twice at once, or no thread starts, the check is made at once, before any row is read.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "zip/zip_archive.h"

namespace depreciation {

class SheetCheck {
 public:
  // `archive` must outlive the check. InputError as ZipArchive::Open and ZipEntry::Read say,
  // here when the check is made at once, else from Wait.
  SheetCheck(const ZipArchive& archive, std::string entry, std::uint64_t mostBytes);
  ~SheetCheck();
  SheetCheck(const SheetCheck&) = delete;
  SheetCheck& operator=(const SheetCheck&) = delete;

  bool Done() const { return done_.load(); }
  // Until the check ends; then its failure, if any.
  void Wait();

 private:
  void Run();

  std::unique_ptr<ZipArchive> second_;
  std::string entry_;
  std::uint64_t mostBytes_;
  std::atomic<bool> done_{false};
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable ended_;
  std::exception_ptr failure_;
  std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace depreciation
