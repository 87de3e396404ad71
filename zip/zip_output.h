// SPDX-License-Identifier: GPL-3.0-or-later
// A zip archive written front to back into a file: each entry deflated as it comes (its sizes and
// checksum in a descriptor after it), then the central directory. Parts of an entry may come
// deflated already, each on its own (so that they can be deflated side by side on other threads).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zip/zlib_library.h"

namespace depreciation {

// The most bytes an archive without zip64's extensions holds, and so a workbook written here.
inline constexpr std::uint64_t kMostZipBytes = 0xffff'ffff;

// Bytes deflated on their own, ending on a byte boundary, to be put into an entry.
struct DeflatedPiece {
  std::string deflated;
  std::uint32_t crc = 0;   // of the bytes before deflating
  std::uint64_t size = 0;  // how many they were
};

// Any thread: `bytes` deflated by `stream` (a raw deflate stream, new or reset) into `piece`,
// whose buffer is reused.
void DeflateInto(z_stream& stream, std::string_view bytes, DeflatedPiece& piece);

// zlib's own words for a failure `result` of `stream` ("zlib: insufficient memory").
std::string ZlibWords(int result, const z_stream& stream);
// `what` and zlib's words: ResourceError when memory ran out, otherwise a failure of the program.
[[noreturn]] void ThrowZlibFailure(int result, const z_stream& stream, const std::string& what);

class ZipOutput {
 public:
  // Writes into `descriptor` from where it stands (it stays open); `name` is how messages name it.
  ZipOutput(int descriptor, std::string name);
  ~ZipOutput();
  ZipOutput(const ZipOutput&) = delete;
  ZipOutput& operator=(const ZipOutput&) = delete;

  // An entry of `path` in the archive, deflated at `level` (1 fastest); its bytes come by Write.
  void BeginEntry(std::string_view path, int level);
  void Write(std::string_view bytes);
  // After what was written: `piece.deflated`, the deflated form of `piece.size` bytes whose
  // checksum is `piece.crc`.
  void WriteDeflated(std::string_view deflated, std::uint32_t crc, std::uint64_t size);
  void EndEntry();
  // The central directory; OutputError when the archive cannot be completed.
  void Close();

 private:
  struct Entry {
    std::string path;
    std::uint32_t crc;
    std::uint64_t compressed;
    std::uint64_t size;
    std::uint64_t offset;
  };
  void Deflate(std::string_view bytes, int flush);
  void Put(std::string_view raw);
  void Flush();
  [[noreturn]] void Failed(int error) const;

  const ZlibLibrary& zlib_;
  std::string name_;
  int descriptor_ = -1;
  std::string buffer_;  // bytes for the file, written a large block at a time
  std::uint64_t written_ = 0;
  z_stream stream_{};
  bool deflating_ = false;
  Entry entry_{};
  std::vector<Entry> entries_;
  std::string out_;  // the deflated bytes of one call
};

}  // namespace depreciation
