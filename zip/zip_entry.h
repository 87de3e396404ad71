// SPDX-License-Identifier: GPL-3.0-or-later
// One entry of a zip archive read as a stream of its expanded bytes: refused once it passes its
// size limit or expands too far, and checked against its CRC-32 when its last byte is read
// (libzip checks it then, and only then).
#pragma once

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "io/byte_source.h"
#include "zip/zip_limits.h"

namespace depreciation {

class ZipEntry final : public ByteSource {
 public:
  // `file` is libzip's open entry, which this closes; `where` begins each message ("cannot read
  // book.xlsx: xl/workbook.xml"); `compressedBytes` is the entry's size in the archive.
  ZipEntry(zip_file_t* file, std::string where, std::uint64_t mostBytes,
           std::uint64_t compressedBytes, const ZipLimits& limits);
  ~ZipEntry() override;
  ZipEntry(const ZipEntry&) = delete;
  ZipEntry& operator=(const ZipEntry&) = delete;

  // InputError naming the entry when it is damaged (its bytes do not match its CRC-32, found as
  // the last of them is read), larger than `mostBytes` or expands too far.
  std::size_t Read(char* buffer, std::size_t size) override;

  // Reads what is left of the entry, unused, so that its CRC-32 is checked: InputError as Read.
  // A reader that stops before the entry's end (a sheet's rows end before its XML does) calls
  // it once it has what it wants, and so before anything it read is taken as the entry's.
  void ReadToEnd();

 private:
  zip_file_t* file_;
  std::string where_;
  std::uint64_t mostBytes_;
  std::uint64_t compressedBytes_;
  ZipLimits limits_;
  std::uint64_t expanded_ = 0;
  bool ended_ = false;
};

}  // namespace depreciation
