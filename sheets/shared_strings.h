// SPDX-License-Identifier: GPL-3.0-or-later
// An xlsx workbook's shared-string table, held back to back in one text with an index of where
// each ends: room taken once, for the count and size a first reading of the table found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace depreciation {

class SharedStrings {
 public:
  // The bytes a table of `count` strings of `textBytes` in all holds.
  static std::uint64_t HeldBytes(std::uint64_t count, std::uint64_t textBytes);
  void Reserve(std::size_t count, std::size_t textBytes);
  // Adds the next string; false when the table would pass kMostSharedStringBytes.
  bool Add(std::string_view text);
  std::optional<std::string_view> At(std::uint64_t index) const;
  std::size_t Count() const { return ends_.size(); }

 private:
  std::string texts_;
  std::vector<std::uint32_t> ends_;
};

}  // namespace depreciation
