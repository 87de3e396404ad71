// SPDX-License-Identifier: GPL-3.0-or-later
// An archive's bytes as libzip reads them, through a source of our own laid over libzip's (a
// file, an open stream, bytes in memory): while libzip opens the archive, what it reads is
// counted and refused past a limit, and so is an end record among it that claims more entries
// than the limit (libzip makes room for every entry an end record claims, before it reads
// them). libzip alone reads the archive; this sees what it reads, as it reads it, so that no end
// record it might take escapes the count.
#pragma once

#include <zip.h>

#include <cstddef>
#include <cstdint>

namespace depreciation {

class CountedSource {
 public:
  CountedSource(const CountedSource&) = delete;
  CountedSource& operator=(const CountedSource&) = delete;

  // `inner` read through a counting source, which owns it (and is owned by the archive libzip
  // opens from it): null, with `inner` freed and `error` set, when it cannot be made. `count`
  // is the source's own, valid while the source is.
  static zip_source_t* Create(zip_source_t* inner, std::uint64_t mostBytes,
                              std::uint64_t mostEntries, zip_error_t* error, CountedSource*& count);

  // True once libzip has read more than the limit (its read then failed).
  bool Passed() const { return passed_; }
  // The most entries an end record read claimed past the limit (its read then failed); 0 if none.
  std::uint64_t ClaimedEntries() const { return claimed_; }
  // The archive is open: its entries are read without a count.
  void StopCounting() { counting_ = false; }

 private:
  CountedSource(zip_source_t* inner, std::uint64_t mostBytes, std::uint64_t mostEntries);
  ~CountedSource();
  static zip_int64_t Call(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command);
  zip_int64_t Command(void* data, zip_uint64_t length, zip_source_cmd_t command);
  zip_int64_t InnerFailed();
  // The most entries an end record in `bytes`, read from offset `at` of the archive, claims.
  static std::uint64_t EntriesClaimed(const unsigned char* bytes, std::size_t size,
                                      std::uint64_t at);

  zip_source_t* inner_;
  std::uint64_t mostBytes_;
  std::uint64_t mostEntries_;
  std::uint64_t read_ = 0;
  std::uint64_t claimed_ = 0;
  bool counting_ = true;
  bool passed_ = false;
  zip_error_t error_;
};

}  // namespace depreciation
