// SPDX-License-Identifier: GPL-3.0-or-later
// Zip archives made in memory with libzip, for workbooks crafted to show one case each: their
// entries deflated or stored as they are (so that a test can change their bytes in place), and
// OpenDocument spreadsheets of given rows.
#pragma once

#include <zip.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace depreciation::testing {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

enum class ZipMethod { Deflated, Stored };

inline std::string MakeZip(const ZipEntries& entries, ZipMethod method = ZipMethod::Deflated) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("zip_open_from_source");
  for (const auto& [name, bytes] : entries) {
    zip_source_t* entry = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), entry, ZIP_FL_ENC_UTF_8);
    if (index < 0) throw std::runtime_error("zip_file_add " + name);
    if (method == ZipMethod::Stored) {
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
  }
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close");
  zip_source_open(buffer);
  zip_source_seek(buffer, 0, SEEK_END);
  std::string bytes(static_cast<std::size_t>(zip_source_tell(buffer)), '\0');
  zip_source_seek(buffer, 0, SEEK_SET);
  zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

// An OpenDocument spreadsheet whose first table, "Register", holds `rows` (their XML, under the
// usual prefixes office, table and text).
inline std::string MakeOds(const std::string& rows, ZipMethod method = ZipMethod::Deflated) {
  return MakeZip(
      {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
       {"content.xml",
        "<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
        "<office:spreadsheet><table:table table:name=\"Register\">" +
            rows + "</table:table></office:spreadsheet></office:body></office:document-content>"}},
      method);
}

}  // namespace depreciation::testing
