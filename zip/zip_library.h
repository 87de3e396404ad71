// SPDX-License-Identifier: GPL-3.0-or-later
// libzip's functions, loaded the first time a workbook is read: linked in, libzip and what it
// needs (OpenSSL's libcrypto among them) would slow the start of every run, as libxlsxwriter did.
#pragma once

#include <zip.h>

namespace depreciation {

struct ZipLibrary {
  decltype(&zip_source_buffer_create) sourceBufferCreate;
  decltype(&zip_source_file_create) sourceFileCreate;
  decltype(&zip_source_filep_create) sourceFilepCreate;
  decltype(&zip_source_free) sourceFree;
  decltype(&zip_source_function_create) sourceFunctionCreate;
  decltype(&zip_source_open) sourceOpen;
  decltype(&zip_source_read) sourceRead;
  decltype(&zip_source_close) sourceClose;
  decltype(&zip_source_seek) sourceSeek;
  decltype(&zip_source_tell) sourceTell;
  decltype(&zip_source_stat) sourceStat;
  decltype(&zip_source_error) sourceError;
  decltype(&zip_open_from_source) openFromSource;
  decltype(&zip_discard) discard;
  decltype(&zip_get_num_entries) numEntries;
  decltype(&zip_name_locate) nameLocate;
  decltype(&zip_stat_init) statInit;
  decltype(&zip_stat_index) statIndex;
  decltype(&zip_fopen_index) fopenIndex;
  decltype(&zip_fread) fread;
  decltype(&zip_fclose) fclose;
  decltype(&zip_file_strerror) fileStrerror;
  decltype(&zip_file_get_error) fileGetError;
  decltype(&zip_strerror) strerror;
  decltype(&zip_error_init) errorInit;
  decltype(&zip_error_code_zip) errorCodeZip;
  decltype(&zip_error_code_system) errorCodeSystem;
  decltype(&zip_error_set) errorSet;
  decltype(&zip_error_to_data) errorToData;
  decltype(&zip_error_strerror) errorStrerror;
  decltype(&zip_error_fini) errorFini;

  // The loaded library; UsageError when it cannot be loaded.
  static const ZipLibrary& Get();
};

}  // namespace depreciation
