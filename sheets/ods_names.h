// SPDX-License-Identifier: GPL-3.0-or-later
// The names of an OpenDocument spreadsheet's content as written: their prefixes bound by the
// declarations in scope (cheaper for expat than expanding every name), and its repeat counts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace depreciation {

enum class OdsSpace { Other, Office, Table, Text, CalcExtension };

class OdsNamespaces {
 public:
  static OdsSpace SpaceOf(std::string_view uri);
  // Takes attribute `attribute` ("xmlns:table") of the element at `depth` as the declaration it
  // may be; false when it is none.
  bool Declare(std::string_view attribute, std::string_view uri, int depth);
  // Undoes the declarations of the element at `depth`, which has ended.
  void End(int depth);
  // Whether element `name` is `local` in `space`.
  bool Is(std::string_view name, OdsSpace space, std::string_view local) const;
  // The same of an attribute, which is in no namespace without a prefix.
  bool IsAttribute(std::string_view name, OdsSpace space, std::string_view local) const {
    return name.size() > local.size() && Is(name, space, local);
  }

 private:
  struct Binding {
    std::string prefix;
    OdsSpace space = OdsSpace::Other;
    int depth = 0;
  };
  std::vector<Binding> bindings_;
};

// A repeat count ("table:number-rows-repeated"), at least 1; a count past `most` stands for
// `most` + 1.
long OdsRepeatCount(std::string_view digits, long most);

}  // namespace depreciation
