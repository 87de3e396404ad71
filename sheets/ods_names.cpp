// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/ods_names.h"

#include <algorithm>
#include <charconv>

namespace depreciation {
namespace {

constexpr std::string_view kOfficeSpace = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kTableSpace = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kTextSpace = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kCalcExtensionSpace =
    "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";

}  // namespace

OdsSpace OdsNamespaces::SpaceOf(std::string_view uri) {
  if (uri == kOfficeSpace) return OdsSpace::Office;
  if (uri == kTableSpace) return OdsSpace::Table;
  if (uri == kTextSpace) return OdsSpace::Text;
  if (uri == kCalcExtensionSpace) return OdsSpace::CalcExtension;
  return OdsSpace::Other;
}

bool OdsNamespaces::Declare(std::string_view attribute, std::string_view uri, int depth) {
  if (attribute.empty() || attribute.front() != 'x' || !attribute.starts_with("xmlns")) {
    return false;
  }
  // A longer name that merely starts with these letters, such as "xmlnsfoo", is an ordinary
  // attribute.
  if (attribute.size() > 5 && attribute[5] != ':') return false;
  // "xmlns:table" binds "table". A bare "xmlns" has only five characters, so the cut is held to
  // its length, giving the empty prefix of the default namespace instead of an exception.
  bindings_.push_back({std::string(attribute.substr(std::min<std::size_t>(attribute.size(), 6))),
                       SpaceOf(uri), depth});
  return true;
}

// Bindings are added in order of depth, so those of the ended element and deeper all sit at the
// back.
void OdsNamespaces::End(int depth) {
  while (!bindings_.empty() && bindings_.back().depth >= depth) bindings_.pop_back();
}

bool OdsNamespaces::Is(std::string_view name, OdsSpace space, std::string_view local) const {
  if (!name.ends_with(local)) return false;
  std::string_view prefix;
  if (name.size() > local.size()) {
    // The character before the local name must be the colon: "table:covered-table-cell" ends with
    // "table-cell" but is not that element.
    if (name[name.size() - local.size() - 1] != ':') return false;
    prefix = name.substr(0, name.size() - local.size() - 1);
  }
  // Searched from the newest, so an inner declaration of a prefix hides an outer one; a prefix
  // nobody declared matches no space.
  const auto bound =
      std::find_if(bindings_.rbegin(), bindings_.rend(),
                   [prefix](const Binding& binding) { return binding.prefix == prefix; });
  return bound != bindings_.rend() && bound->space == space;
}

long OdsRepeatCount(std::string_view digits, long most) {
  long count = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (error == std::errc::result_out_of_range) return most + 1;
  // A count that is malformed, zero or negative is taken as a single occurrence.
  if (error != std::errc() || end != digits.data() + digits.size() || count < 1) return 1;
  // With a most of 100, a count of 5000 becomes 101, which callers can still tell from a full 100.
  return std::min(count, most + 1);
}

}  // namespace depreciation
