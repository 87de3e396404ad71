// SPDX-License-Identifier: GPL-3.0-or-later
#include "xlsx_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "io_errors.h"
#include "utf8_text.h"

namespace depreciation {
namespace {

std::string& MessagePrefix() {
  static std::string prefix;
  return prefix;
}

// The library's own messages, a line at a time, each after the program's prefix.
ssize_t WriteLibraryMessage(void* /*cookie*/, const char* buffer, size_t size) {
  static std::string line;
  for (std::size_t i = 0; i < size; ++i) {
    if (buffer[i] != '\n') {
      line += buffer[i];
      continue;
    }
    const std::string message =
        MessagePrefix() + "the xlsx library: " + EscapeControls(line, KeptControls::None) + "\n";
    line.clear();
    if (::write(STDERR_FILENO, message.data(), message.size()) < 0) {
      // Standard error is all there is to tell it on.
    }
  }
  return static_cast<ssize_t>(size);
}

// The library writes its messages to the C library's standard error stream, which nothing else in
// the program uses: that stream goes through WriteLibraryMessage from now on.
void RouteLibraryMessages() {
  cookie_io_functions_t functions{};
  functions.write = WriteLibraryMessage;
  FILE* messages = fopencookie(nullptr, "w", functions);
  if (messages == nullptr) return;
  setvbuf(messages, nullptr, _IOLBF, 0);
  stderr = messages;
}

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
  RouteLibraryMessages();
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

void SetLibraryMessagePrefix(std::string prefix) { MessagePrefix() = std::move(prefix); }

const XlsxLibrary& XlsxLibrary::Get() {
  static const XlsxLibrary library = LoadLibrary();
  return library;
}

}  // namespace depreciation
