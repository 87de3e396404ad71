// SPDX-License-Identifier: GPL-3.0-or-later
// An xlsx workbook's shared-string table, held back to back in one text with an index of where
// each ends: room taken once, for the count and size a first reading of the table found. Its
// strings are views into the table, which lives as long as the workbook's reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/workbook_limits.h"

namespace depreciation {

class SharedStrings {
 public:
  explicit SharedStrings(std::uint64_t mostBytes = kMostSharedStringBytes)
      : mostBytes_(mostBytes) {}
  // The bytes a table of `count` strings of `textBytes` in all holds.
  static std::uint64_t HeldBytes(std::uint64_t count, std::uint64_t textBytes);
  void Reserve(std::size_t count, std::size_t textBytes);
  // Adds the next string; false when the table would pass its most bytes.
  bool Add(std::string_view text);
  std::optional<std::string_view> At(std::uint64_t index) const;
  std::size_t Count() const { return ends_.size(); }
  std::uint64_t MostBytes() const { return mostBytes_; }

 private:
  std::uint64_t mostBytes_;
  std::string texts_;
  std::vector<std::uint32_t> ends_;
};

}  // namespace depreciation
