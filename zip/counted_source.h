// SPDX-License-Identifier: GPL-3.0-or-later
// An archive's bytes as libzip reads them, through a source of our own laid over libzip's (a
// file, an open stream, bytes in memory): what libzip reads while it opens the archive is
// counted and refused past a limit, so that the directory it holds entry by entry stays bounded
// whatever the archive's end records claim. libzip alone reads the archive.
#pragma once

#include <zip.h>

#include <cstdint>

namespace depreciation {

class CountedSource {
 public:
  // `inner` read through a counting source, which owns it (and is owned by the archive libzip
  // opens from it): null, with `inner` freed and `error` set, when it cannot be made. `count`
  // is the source's own, valid while the source is.
  static zip_source_t* Create(zip_source_t* inner, std::uint64_t mostBytes, zip_error_t* error,
                              CountedSource*& count);

  // True once libzip has read more than the limit (its read then failed).
  bool Passed() const { return passed_; }
  // The archive is open: its entries are read without a count.
  void StopCounting() { counting_ = false; }

 private:
  CountedSource(zip_source_t* inner, std::uint64_t mostBytes);
  ~CountedSource();
  CountedSource(const CountedSource&) = delete;
  CountedSource& operator=(const CountedSource&) = delete;
  static zip_int64_t Call(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command);
  zip_int64_t Command(void* data, zip_uint64_t length, zip_source_cmd_t command);
  zip_int64_t InnerFailed();

  zip_source_t* inner_;
  std::uint64_t mostBytes_;
  std::uint64_t read_ = 0;
  bool counting_ = true;
  bool passed_ = false;
  zip_error_t error_;
};

}  // namespace depreciation
