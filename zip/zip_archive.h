// SPDX-License-Identifier: GPL-3.0-or-later
// A zip archive read through libzip, within limits: its entries by name, each read as a stream
// of its expanded bytes (see zip_entry.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "zip/zip_entry.h"
#include "zip/zip_library.h"
#include "zip/zip_limits.h"

namespace depreciation {

class CountedSource;

class ZipArchive {
 public:
  // The archive at `path` or held in `bytes` (which must outlive it); `name` names it in
  // messages. InputError when it is not a zip archive libzip can read or holds two entries of
  // one name; ResourceError when it passes `limits`.
  static std::unique_ptr<ZipArchive> OpenFile(const std::string& path, std::string name,
                                              const ZipLimits& limits = {});
  static std::unique_ptr<ZipArchive> OpenBytes(std::string_view bytes, std::string name,
                                               const ZipLimits& limits = {});
  // The archive in the open file `file`, from its start; the archive closes it.
  static std::unique_ptr<ZipArchive> OpenStream(std::FILE* file, std::string name,
                                                const ZipLimits& limits = {});
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  const std::string& Name() const { return name_; }
  bool Has(const std::string& entry) const;

  // The expanded bytes of `entry`; InputError naming the archive and the entry when it is
  // missing, encrypted, damaged, larger than `mostBytes` or expands too far.
  std::unique_ptr<ZipEntry> Open(const std::string& entry, std::uint64_t mostBytes) const;
  // A second reader of the same archive, independent of this one, so that another thread may
  // read an entry beside it; none when there is no sure way to one (an archive opened by its
  // path, which may name another file by now, or a file that cannot be opened again).
  std::unique_ptr<ZipArchive> Reopen() const;

 private:
  ZipArchive(zip_t* archive, std::string name, const ZipLimits& limits)
      : archive_(archive), name_(std::move(name)), limits_(limits) {}
  static std::unique_ptr<ZipArchive> OpenSource(zip_source_t* source, std::string name,
                                                const ZipLimits& limits);

  zip_t* archive_;
  std::string name_;
  ZipLimits limits_;
  std::string_view bytes_;  // of OpenBytes
  int descriptor_ = -1;     // of OpenStream's file, open as long as the archive is
};

// True when `head`, the first bytes of a file, begin a zip archive.
bool LooksLikeZip(std::string_view head);

}  // namespace depreciation
