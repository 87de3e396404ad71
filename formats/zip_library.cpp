// SPDX-License-Identifier: GPL-3.0-or-later
#include "zip_library.h"

#include <dlfcn.h>

#include <string>

#include "io_errors.h"

namespace depreciation {
namespace {

// Binds libzip's functions at run time, so nothing is opened until ZipLibrary::Get is first
// called. That call runs LoadLibrary, which opens the library and has Load look up one symbol per
// table member; a failure at either step is thrown as a UsageError.
template <typename Function>
void Load(void* library, const char* name, Function& function) {
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) {
    throw UsageError(std::string("cannot read a workbook: ") + ZIP_SONAME + " has no " + name);
  }
  // The type comes from the table member passed in, so the compiler cannot notice a name paired
  // with the wrong member.
  function = reinterpret_cast<Function>(symbol);
}

ZipLibrary LoadLibrary() {
  // RTLD_NOW makes unresolved functions fail here, where dlerror can tell why, not at a later
  // call.
  void* library = dlopen(ZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) throw UsageError(std::string("cannot read a workbook: ") + dlerror());
  ZipLibrary loaded{};
  Load(library, "zip_source_buffer_create", loaded.sourceBufferCreate);
  Load(library, "zip_source_file_create", loaded.sourceFileCreate);
  Load(library, "zip_source_filep_create", loaded.sourceFilepCreate);
  Load(library, "zip_source_free", loaded.sourceFree);
  Load(library, "zip_open_from_source", loaded.openFromSource);
  Load(library, "zip_discard", loaded.discard);
  Load(library, "zip_get_num_entries", loaded.numEntries);
  Load(library, "zip_name_locate", loaded.nameLocate);
  Load(library, "zip_stat_init", loaded.statInit);
  Load(library, "zip_stat_index", loaded.statIndex);
  Load(library, "zip_fopen_index", loaded.fopenIndex);
  Load(library, "zip_fread", loaded.fread);
  Load(library, "zip_fclose", loaded.fclose);
  Load(library, "zip_file_strerror", loaded.fileStrerror);
  Load(library, "zip_strerror", loaded.strerror);
  Load(library, "zip_error_init", loaded.errorInit);
  Load(library, "zip_error_code_zip", loaded.errorCodeZip);
  Load(library, "zip_error_strerror", loaded.errorStrerror);
  Load(library, "zip_error_fini", loaded.errorFini);
  return loaded;  // the library stays loaded until the program ends
}

}  // namespace

const ZipLibrary& ZipLibrary::Get() {
  // Initialised once even if threads race; after a throw, the next call tries again.
  static const ZipLibrary library = LoadLibrary();
  return library;
}

}  // namespace depreciation
