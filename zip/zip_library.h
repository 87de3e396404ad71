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
  decltype(&zip_strerror) strerror;
  decltype(&zip_error_init) errorInit;
  decltype(&zip_error_code_zip) errorCodeZip;
  decltype(&zip_error_strerror) errorStrerror;
  decltype(&zip_error_fini) errorFini;

  // The loaded library; UsageError when it cannot be loaded.
  static const ZipLibrary& Get();
};

}  // namespace depreciation
