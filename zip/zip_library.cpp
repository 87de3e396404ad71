// SPDX-License-Identifier: GPL-3.0-or-later
#include "zip/zip_library.h"

#include "io/io_errors.h"
#include "zip/loaded_library.h"

namespace depreciation {
namespace {

// Fills a table of libzip function pointers by looking each one up by name, and hands the same
// table to every caller of ZipLibrary::Get. A function added here also needs a member in
// ZipLibrary and, since kLinkedZipLibrary is initialised by position, an entry at the matching
// place there. The loader object ends with this function while the pointers live on, so they
// depend on the library staying loaded after it.
ZipLibrary LoadLibrary() {
  const LoadedLibrary<UsageError> library(ZIP_SONAME, "cannot read a workbook");
  ZipLibrary loaded{};
  // The compiler cannot check that a name belongs to the member beside it, so the two must be kept
  // in step by hand.
  library.Load("zip_source_buffer_create", loaded.sourceBufferCreate);
  library.Load("zip_source_file_create", loaded.sourceFileCreate);
  library.Load("zip_source_filep_create", loaded.sourceFilepCreate);
  library.Load("zip_source_free", loaded.sourceFree);
  library.Load("zip_source_function_create", loaded.sourceFunctionCreate);
  library.Load("zip_source_open", loaded.sourceOpen);
  library.Load("zip_source_read", loaded.sourceRead);
  library.Load("zip_source_close", loaded.sourceClose);
  library.Load("zip_source_seek", loaded.sourceSeek);
  library.Load("zip_source_tell", loaded.sourceTell);
  library.Load("zip_source_stat", loaded.sourceStat);
  library.Load("zip_source_error", loaded.sourceError);
  library.Load("zip_open_from_source", loaded.openFromSource);
  library.Load("zip_discard", loaded.discard);
  library.Load("zip_get_num_entries", loaded.numEntries);
  library.Load("zip_name_locate", loaded.nameLocate);
  library.Load("zip_stat_init", loaded.statInit);
  library.Load("zip_stat_index", loaded.statIndex);
  library.Load("zip_fopen_index", loaded.fopenIndex);
  library.Load("zip_fread", loaded.fread);
  library.Load("zip_fclose", loaded.fclose);
  library.Load("zip_file_strerror", loaded.fileStrerror);
  library.Load("zip_file_get_error", loaded.fileGetError);
  library.Load("zip_strerror", loaded.strerror);
  library.Load("zip_error_init", loaded.errorInit);
  library.Load("zip_error_code_zip", loaded.errorCodeZip);
  library.Load("zip_error_code_system", loaded.errorCodeSystem);
  library.Load("zip_error_set", loaded.errorSet);
  library.Load("zip_error_to_data", loaded.errorToData);
  library.Load("zip_error_strerror", loaded.errorStrerror);
  library.Load("zip_error_fini", loaded.errorFini);
  return loaded;
}

}  // namespace

const ZipLibrary& ZipLibrary::Get() {
  // A local static is initialised once even when threads arrive together; if loading throws, it
  // stays uninitialised and the next call tries again.
  static const ZipLibrary library = LoadLibrary();
  return library;
}

}  // namespace depreciation
