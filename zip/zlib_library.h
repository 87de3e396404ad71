// SPDX-License-Identifier: GPL-3.0-or-later
// zlib's functions, loaded the first time a workbook is written, so that no other run takes the
// time of loading it.
#pragma once

#include <zlib.h>

namespace depreciation {

struct ZlibLibrary {
  decltype(&::deflateInit2_) init;
  decltype(&::deflate) compress;
  decltype(&::deflateReset) reset;
  decltype(&::deflateEnd) end;
  decltype(&::deflateBound) bound;
  decltype(&::crc32) checksum;
  decltype(&::crc32_combine) combineChecksums;

  // A raw deflate stream (no zlib header) of `level`; Z_OK when it is set up.
  int DeflateInit(z_stream& stream, int level) const {
    return init(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, ZLIB_VERSION,
                static_cast<int>(sizeof(z_stream)));
  }

  // The loaded library; OutputError when it cannot be loaded.
  static const ZlibLibrary& Get();
};

}  // namespace depreciation
