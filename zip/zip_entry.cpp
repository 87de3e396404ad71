// SPDX-License-Identifier: GPL-3.0-or-later
#include "zip/zip_entry.h"

#include <array>

#include "io/io_errors.h"
#include "text/size_text.h"
#include "zip/zip_library.h"

namespace depreciation {

// Streams one libzip entry to its reader while keeping a running total of the expanded bytes. Read
// tests that total against both limits after each libzip read and before the caller learns how
// much arrived, and returns 0 without calling libzip again once the end was seen. ReadToEnd drains
// the rest through Read, so the same limits and errors apply to bytes nobody uses.
ZipEntry::ZipEntry(zip_file_t* file, std::string where, std::uint64_t mostBytes,
                   std::uint64_t compressedBytes, const ZipLimits& limits)
    : file_(file),
      where_(std::move(where)),
      mostBytes_(mostBytes),
      compressedBytes_(compressedBytes),
      limits_(limits) {}

ZipEntry::~ZipEntry() { ZipLibrary::Get().fclose(file_); }

std::size_t ZipEntry::Read(char* buffer, std::size_t size) {
  if (ended_) return 0;
  const ZipLibrary& library = ZipLibrary::Get();
  const zip_int64_t got = library.fread(file_, buffer, size);
  if (got < 0) {
    const int code = library.errorCodeZip(library.fileGetError(file_));
    if (code == ZIP_ER_CRC) {
      throw InputError(where_ +
                       ": its bytes do not match the entry's CRC-32 checksum (the archive is "
                       "damaged)");
    }
    throw InputError(where_ + ": " + library.fileStrerror(file_));
  }
  // Zero bytes for an empty request do not mean the end.
  ended_ = got == 0 && size > 0;
  expanded_ += static_cast<std::uint64_t>(got);
  if (expanded_ > mostBytes_) {
    throw InputError(where_ + ": expands to more than " + SizeText(mostBytes_) +
                     ", the most this program reads of it");
  }
  // Dividing avoids overflowing a product. At a ratio of 200 and 10,000 compressed bytes,
  // 2,000,199 expanded bytes give 10,000 and pass, while 2,000,200 give 10,001 and are refused.
  if (expanded_ > limits_.ratioFreeBytes && expanded_ / limits_.expansionRatio > compressedBytes_) {
    throw InputError(where_ + ": expands more than " + std::to_string(limits_.expansionRatio) +
                     " times its compressed size, as no workbook does (a zip bomb?)");
  }
  return static_cast<std::size_t>(got);
}

void ZipEntry::ReadToEnd() {
  std::array<char, 1 << 16> rest{};
  while (Read(rest.data(), rest.size()) != 0) {
  }
}

}  // namespace depreciation
