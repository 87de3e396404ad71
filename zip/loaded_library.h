// SPDX-License-Identifier: GPL-3.0-or-later
// A shared library opened at run time, the first time it is needed, so that runs which do not
// need it never pay for loading it; its functions are looked up by name.
#pragma once

#include <dlfcn.h>

#include <string>

namespace depreciation {

// `Error` is the error kind of a failure to load: what the run could not do without it.
template <typename Error>
class LoadedLibrary {
 public:
  // `doing` says what the library is for in messages ("cannot read a workbook").
  LoadedLibrary(const char* soname, std::string doing) : soname_(soname), doing_(std::move(doing)) {
    library_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) throw Error(doing_ + ": " + dlerror());
  }

  template <typename Function>
  void Load(const char* name, Function& function) const {
    void* symbol = dlsym(library_, name);
    if (symbol == nullptr) throw Error(doing_ + ": " + soname_ + " has no " + name);
    function = reinterpret_cast<Function>(symbol);
  }

 private:
  void* library_ = nullptr;  // stays loaded until the program ends
  std::string soname_;
  std::string doing_;
};

}  // namespace depreciation
