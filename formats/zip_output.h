// SPDX-License-Identifier: GPL-3.0-or-later
// A zip archive written front to back into a file: each entry deflated as it comes (its sizes and
// checksum in a descriptor after it), then the central directory.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace depreciation {

class ZipOutput {
 public:
  // Writes into `path`, made empty first; `name` is how messages name it. OutputError when it
  // cannot be opened.
  ZipOutput(const std::string& path, std::string name);
  ~ZipOutput();
  ZipOutput(const ZipOutput&) = delete;
  ZipOutput& operator=(const ZipOutput&) = delete;

  // An entry of `path` in the archive, deflated at `level` (1 fastest); its bytes come by Write.
  void BeginEntry(std::string_view path, int level);
  void Write(std::string_view bytes);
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
