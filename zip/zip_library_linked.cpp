// SPDX-License-Identifier: GPL-3.0-or-later
// Linked to libzip rather than opening it, and taking every function ZipLibrary opens: the Debian
// packaging tools read from this program which libzip, and which of its versions, the package
// needs. Never installed.
#include <zip.h>

#include "zip/zip_library.h"

namespace depreciation {

// Of external linkage, so that it is kept with every function it refers to.
extern const ZipLibrary kLinkedZipLibrary;
const ZipLibrary kLinkedZipLibrary{
    &zip_source_buffer_create,
    &zip_source_file_create,
    &zip_source_filep_create,
    &zip_source_free,
    &zip_source_function_create,
    &zip_source_open,
    &zip_source_read,
    &zip_source_close,
    &zip_source_seek,
    &zip_source_tell,
    &zip_source_stat,
    &zip_source_error,
    &zip_open_from_source,
    &zip_discard,
    &zip_get_num_entries,
    &zip_name_locate,
    &zip_stat_init,
    &zip_stat_index,
    &zip_fopen_index,
    &zip_fread,
    &zip_fclose,
    &zip_file_strerror,
    &zip_file_get_error,
    &zip_strerror,
    &zip_error_init,
    &zip_error_code_zip,
    &zip_error_code_system,
    &zip_error_set,
    &zip_error_to_data,
    &zip_error_strerror,
    &zip_error_fini,
};

}  // namespace depreciation

int main() { return depreciation::kLinkedZipLibrary.discard != nullptr ? 0 : 1; }
