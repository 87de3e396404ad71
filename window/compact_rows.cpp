// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/compact_rows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

namespace depreciation {
namespace {

// A cell's first byte: below kPackedMark, the length of a text as it is; from kPackedMark, the
// length of a text packed two symbols to a byte; kLongMark, a longer text whose length follows.
constexpr unsigned kPackedMark = 0x80;
constexpr unsigned kLongMark = 0xff;
constexpr std::size_t kLongestPacked = kLongMark - kPackedMark - 1;

// The symbols that pack, by their four-bit values.
constexpr std::string_view kSymbols = "0123456789,.-+ ";

constexpr std::array<signed char, 256> SymbolTable() {
  std::array<signed char, 256> table{};
  table.fill(-1);
  for (std::size_t value = 0; value < kSymbols.size(); ++value) {
    table[static_cast<unsigned char>(kSymbols[value])] = static_cast<signed char>(value);
  }
  return table;
}
constexpr std::array<signed char, 256> kSymbolOf = SymbolTable();

int SymbolOf(char c) { return kSymbolOf[static_cast<unsigned char>(c)]; }

// A text's length as it is, with its length byte or bytes.
std::size_t RawLength(std::string_view text) {
  return text.size() < kPackedMark ? 1 + text.size() : 1 + sizeof(std::size_t) + text.size();
}

bool IsPackable(std::string_view text) {
  return !text.empty() && text.size() <= kLongestPacked &&
         std::all_of(text.begin(), text.end(), [](char c) { return SymbolOf(c) >= 0; });
}

}  // namespace

void CompactRows::Clear() {
  bytes_.clear();
  rowStarts_.clear();
  hasOpenRow_ = false;
}

void CompactRows::Reserve(int rows) {
  // Room for six of the widest amounts, "-99,999,999,999,999.99", a row; longer texts still fit.
  constexpr std::size_t kRoomPerRow = std::size_t{kColumns} * (1 + 22);
  rowStarts_.reserve(static_cast<std::size_t>(rows));
  bytes_.reserve(static_cast<std::size_t>(rows) * kRoomPerRow);
}

void CompactRows::Append(std::string_view first) {
  if (hasOpenRow_) StoreOpenRow();
  openRow_[0].assign(first);
  for (std::size_t column = 1; column < openRow_.size(); ++column) openRow_[column].clear();
  hasOpenRow_ = true;
}

void CompactRows::StoreOpenRow() {
  // Room for the texts as they are, the most they can take; packing takes back the rest.
  const std::size_t room = std::accumulate(
      openRow_.begin(), openRow_.end(), std::size_t{0},
      [](std::size_t sum, const std::string& text) { return sum + RawLength(text); });
  const std::size_t start = bytes_.size();
  rowStarts_.push_back(start);
  bytes_.resize(start + room);
  std::size_t at = start;
  for (const std::string& text : openRow_) at += WriteEncoded(&bytes_[at], text);
  bytes_.resize(at);
  hasOpenRow_ = false;
}

std::size_t CompactRows::EncodedLength(std::string_view text) {
  return IsPackable(text) ? 1 + (text.size() + 1) / 2 : RawLength(text);
}

std::size_t CompactRows::WriteEncoded(char* at, std::string_view text) {
  const std::size_t size = text.size();
  if (size > 0 && size <= kLongestPacked) {
    // Packed in the one pass that finds whether every character is a symbol.
    char* pair = at + 1;
    std::size_t i = 0;
    for (; i < size; i += 2) {
      const int high = SymbolOf(text[i]);
      const int low = i + 1 < size ? SymbolOf(text[i + 1]) : 0;
      if ((high | low) < 0) break;
      *pair++ = static_cast<char>(high << 4 | low);
    }
    if (i >= size) {
      at[0] = static_cast<char>(kPackedMark + size);
      return static_cast<std::size_t>(pair - at);
    }
  }
  char* textAt = at + 1;
  if (size < kPackedMark) {
    at[0] = static_cast<char>(size);
  } else {
    at[0] = static_cast<char>(kLongMark);
    std::memcpy(textAt, &size, sizeof size);
    textAt += sizeof size;
  }
  if (size > 0) std::memcpy(textAt, text.data(), size);
  return RawLength(text);
}

std::size_t CompactRows::EncodedSize(std::size_t at) const {
  const auto mark = static_cast<unsigned char>(bytes_[at]);
  if (mark < kPackedMark) return 1 + mark;
  if (mark != kLongMark) return 1 + (mark - kPackedMark + 1) / 2;
  std::size_t size = 0;
  std::memcpy(&size, &bytes_[at + 1], sizeof size);
  return 1 + sizeof size + size;
}

std::string_view CompactRows::TextAt(std::size_t at) const {
  const auto mark = static_cast<unsigned char>(bytes_[at]);
  if (mark < kPackedMark) return {&bytes_[at + 1], mark};
  if (mark != kLongMark) {
    const std::size_t size = mark - kPackedMark;
    unpacked_.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
      const auto pair = static_cast<unsigned char>(bytes_[at + 1 + i / 2]);
      unpacked_[i] = kSymbols[i % 2 == 0 ? pair >> 4 : pair & 0x0f];
    }
    return unpacked_;
  }
  std::size_t size = 0;
  std::memcpy(&size, &bytes_[at + 1], sizeof size);
  return {&bytes_[at + 1 + sizeof size], size};
}

std::size_t CompactRows::CellStart(int row, int column) const {
  std::size_t at = rowStarts_[static_cast<std::size_t>(row)];
  for (int skipped = 0; skipped < column; ++skipped) at += EncodedSize(at);
  return at;
}

std::string_view CompactRows::Cell(int row, int column) const {
  if (IsOpenRow(row)) return openRow_[static_cast<std::size_t>(column)];
  return TextAt(CellStart(row, column));
}

void CompactRows::SetCell(int row, int column, std::string_view text) {
  if (IsOpenRow(row)) {
    openRow_[static_cast<std::size_t>(column)].assign(text);
  } else {
    SetStoredCell(row, column, text);
  }
}

void CompactRows::SetStoredCell(int row, int column, std::string_view text) {
  std::size_t start = CellStart(row, column);
  const std::size_t oldSize = EncodedSize(start);
  const std::size_t newSize = EncodedLength(text);
  if (newSize != oldSize) {
    const std::size_t rowEnd = CellStart(row, kColumns);
    if (rowEnd != bytes_.size()) {
      // The row moves to the end of the store, where it can grow or shrink; its old bytes lie
      // unused until Clear.
      const std::size_t rowStart = rowStarts_[static_cast<std::size_t>(row)];
      const std::size_t moved = bytes_.size();
      bytes_.resize(moved + (rowEnd - rowStart));
      std::memcpy(&bytes_[moved], &bytes_[rowStart], rowEnd - rowStart);
      rowStarts_[static_cast<std::size_t>(row)] = moved;
      start = moved + (start - rowStart);
    }
    // The row is last in the store: the cells after this one shift.
    const auto cell = bytes_.begin() + static_cast<std::ptrdiff_t>(start);
    if (newSize > oldSize) {
      bytes_.insert(cell + static_cast<std::ptrdiff_t>(oldSize), newSize - oldSize, '\0');
    } else {
      bytes_.erase(cell + static_cast<std::ptrdiff_t>(newSize),
                   cell + static_cast<std::ptrdiff_t>(oldSize));
    }
  }
  WriteEncoded(&bytes_[start], text);
}

}  // namespace depreciation
