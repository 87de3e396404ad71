// SPDX-License-Identifier: GPL-3.0-or-later
#include "zlib_library.h"

#include <dlfcn.h>

#include <string>

#include "io_errors.h"

namespace depreciation {
namespace {

// Fills a table of zlib's compression and checksum functions when ZlibLibrary::Get is first
// called: LoadLibrary opens the library, Load resolves one name at a time, and a failure leaves as
// an OutputError.
template <typename Function>
void Load(void* library, const char* name, Function& function) {
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) {
    throw OutputError(std::string("cannot write a workbook: ") + ZLIB_SONAME + " has no " + name);
  }
  function = reinterpret_cast<Function>(symbol);
}

ZlibLibrary LoadLibrary() {
  void* library = dlopen(ZLIB_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) throw OutputError(std::string("cannot write a workbook: ") + dlerror());
  ZlibLibrary loaded{};
  // zlib's deflateInit2 is a macro and has no symbol to find; the function behind it also takes
  // the version string and the stream's size.
  Load(library, "deflateInit2_", loaded.init);
  Load(library, "deflate", loaded.compress);
  Load(library, "deflateReset", loaded.reset);
  Load(library, "deflateEnd", loaded.end);
  Load(library, "deflateBound", loaded.bound);
  Load(library, "crc32", loaded.checksum);
  Load(library, "crc32_combine", loaded.combineChecksums);
  return loaded;  // the library stays loaded until the program ends
}

}  // namespace

const ZlibLibrary& ZlibLibrary::Get() {
  // A throw leaves this unset, so a later call loads afresh.
  static const ZlibLibrary library = LoadLibrary();
  return library;
}

}  // namespace depreciation
