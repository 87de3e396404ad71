// SPDX-License-Identifier: GPL-3.0-or-later
// libxlsxwriter's functions, loaded the first time a workbook is written: linked in, the library
// and what it needs (zlib, minizip, OpenSSL's libcrypto) double the start-up time of every run.
#pragma once

#include <xlsxwriter.h>

#include <string>

namespace depreciation {

struct XlsxLibrary {
  decltype(&workbook_new_opt) workbookNewOpt;
  decltype(&workbook_add_worksheet) workbookAddWorksheet;
  decltype(&workbook_add_format) workbookAddFormat;
  decltype(&workbook_close) workbookClose;
  decltype(&lxw_workbook_free) workbookFree;
  decltype(&format_set_bold) formatSetBold;
  decltype(&format_set_num_format) formatSetNumFormat;
  decltype(&worksheet_write_string) worksheetWriteString;
  decltype(&worksheet_write_number) worksheetWriteNumber;
  decltype(&worksheet_set_column) worksheetSetColumn;
  decltype(&worksheet_freeze_panes) worksheetFreezePanes;
  decltype(&lxw_strerror) strerror;

  // The loaded library; OutputError when it cannot be loaded.
  static const XlsxLibrary& Get();
};

// What the library's own messages begin with on standard error, as the program's own do.
void SetLibraryMessagePrefix(std::string prefix);

}  // namespace depreciation
