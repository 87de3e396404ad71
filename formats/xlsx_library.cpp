// SPDX-License-Identifier: GPL-3.0-or-later
#include "xlsx_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "io_errors.h"

namespace depreciation {
namespace {

template <typename Function>
void Load(void* library, const char* name, Function& function) {
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) {
    throw OutputError(std::string("cannot write a workbook: ") + XLSXWRITER_SONAME + " has no " +
                      name);
  }
  function = reinterpret_cast<Function>(symbol);
}

XlsxLibrary LoadLibrary() {
  void* library = dlopen(XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    throw OutputError(std::string("cannot write a workbook: ") + dlerror());
  }
  XlsxLibrary loaded{};
  Load(library, "workbook_new_opt", loaded.workbookNewOpt);
  Load(library, "workbook_add_worksheet", loaded.workbookAddWorksheet);
  Load(library, "workbook_add_format", loaded.workbookAddFormat);
  Load(library, "workbook_close", loaded.workbookClose);
  Load(library, "lxw_workbook_free", loaded.workbookFree);
  Load(library, "format_set_bold", loaded.formatSetBold);
  Load(library, "format_set_num_format", loaded.formatSetNumFormat);
  Load(library, "worksheet_write_string", loaded.worksheetWriteString);
  Load(library, "worksheet_write_number", loaded.worksheetWriteNumber);
  Load(library, "worksheet_set_column", loaded.worksheetSetColumn);
  Load(library, "worksheet_freeze_panes", loaded.worksheetFreezePanes);
  Load(library, "lxw_strerror", loaded.strerror);
  return loaded;  // the library stays loaded until the program ends
}

}  // namespace

const XlsxLibrary& XlsxLibrary::Get() {
  static const XlsxLibrary library = LoadLibrary();
  return library;
}

}  // namespace depreciation
