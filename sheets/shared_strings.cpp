// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/shared_strings.h"

namespace depreciation {

// Joins strings into one text, refusing one that would take text and index past the limit, and
// finds each again between the end before it and its own.
std::uint64_t SharedStrings::HeldBytes(std::uint64_t count, std::uint64_t textBytes) {
  return textBytes + count * sizeof(std::uint32_t);
}

void SharedStrings::Reserve(std::size_t count, std::size_t textBytes) {
  ends_.reserve(count);
  texts_.reserve(textBytes);
}

bool SharedStrings::Add(std::string_view text) {
  if (HeldBytes(ends_.size() + 1, texts_.size() + text.size()) > mostBytes_) {
    return false;
  }
  texts_ += text;
  ends_.push_back(static_cast<std::uint32_t>(texts_.size()));
  return true;
}

std::optional<std::string_view> SharedStrings::At(std::uint64_t index) const {
  if (index >= ends_.size()) return std::nullopt;
  // After "abc" and "de" the ends are 3 and 5, so index 1 begins at 3 and is 2 long.
  const std::uint32_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(texts_).substr(begin, ends_[index] - begin);
}

}  // namespace depreciation
