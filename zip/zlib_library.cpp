// SPDX-License-Identifier: GPL-3.0-or-later
#include "zip/zlib_library.h"

#include "io/io_errors.h"
#include "zip/loaded_library.h"

namespace depreciation {
namespace {

// Resolves zlib's entry points by name into a table of function pointers, which outlive the local
// `library`, so its destructor must leave zlib mapped.
ZlibLibrary LoadLibrary() {
  const LoadedLibrary<OutputError> library(ZLIB_SONAME, "cannot write a workbook");
  ZlibLibrary loaded{};
  // zlib.h makes `deflateInit2` a macro, so only the underscored function can be looked up.
  library.Load("deflateInit2_", loaded.init);
  library.Load("deflate", loaded.compress);
  library.Load("deflateReset", loaded.reset);
  library.Load("deflateEnd", loaded.end);
  library.Load("deflateBound", loaded.bound);
  library.Load("crc32", loaded.checksum);
  library.Load("crc32_combine", loaded.combineChecksums);
  return loaded;
}

}  // namespace

const ZlibLibrary& ZlibLibrary::Get() {
  // Initialised once, even with concurrent first calls; if loading throws, the next call tries
  // again.
  static const ZlibLibrary library = LoadLibrary();
  return library;
}

}  // namespace depreciation
