// SPDX-License-Identifier: GPL-3.0-or-later
#include "zip/zip_directory.h"

#include <string>

namespace depreciation {
namespace {

// Finds how many entries a zip archive declares from the records at its end, without going through
// the directory itself. Both ZipEntryCount overloads pass the archive's tail to ReadZipEnd, take
// its count when no zip64 offset comes with it, and otherwise read the record at that offset with
// ZipEntryCount64. A record that is missing, cut short or out of range gives none.
constexpr std::string_view kEndSignature = "PK\x05\x06";
constexpr std::string_view kZip64LocatorSignature = "PK\x06\x07";
constexpr std::string_view kZip64EndSignature = "PK\x06\x06";
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kLongestComment = 65535;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::uint64_t kZip64Marker = 0xFFFF;

std::uint64_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = size; i > 0; --i) {
    // Goes from the last byte down: 0x34 0x12 gives 0x12, then 0x1234.
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i - 1]);
  }
  return value;
}

}  // namespace

std::optional<ZipEnd> ReadZipEnd(std::string_view tail) {
  if (tail.size() < kEndSize) return std::nullopt;
  // The search starts at the last position where a whole 22-byte record fits, so the fixed fields
  // read below lie inside `tail`; a 22-byte tail is tried at offset 0 alone.
  const std::size_t end = tail.rfind(kEndSignature, tail.size() - kEndSize);
  if (end == std::string_view::npos) return std::nullopt;
  ZipEnd found;
  found.entries = LittleEndian(tail, end + 10, 2);
  // 65535 can also be a real count, so it counts as a marker only with a zip64 locator directly
  // before the end record; `end` is compared first to keep the subtraction from wrapping.
  if (found.entries == kZip64Marker && end >= kZip64LocatorSize &&
      tail.substr(end - kZip64LocatorSize, 4) == kZip64LocatorSignature) {
    found.zip64EndOffset = LittleEndian(tail, end - kZip64LocatorSize + 8, 8);
  }
  return found;
}

std::optional<std::uint64_t> ZipEntryCount64(std::string_view record) {
  if (record.size() < kZip64EndSize || record.substr(0, 4) != kZip64EndSignature) {
    return std::nullopt;
  }
  return LittleEndian(record, 32, 8);
}

std::optional<std::uint64_t> ZipEntryCount(std::string_view bytes) {
  const std::size_t tailSize = std::min(bytes.size(), kEndSize + kLongestComment);
  const auto end = ReadZipEnd(bytes.substr(bytes.size() - tailSize));
  if (!end) return std::nullopt;
  if (!end->zip64EndOffset) return end->entries;
  // substr throws for an offset past the end, so that case is turned into none here.
  if (*end->zip64EndOffset >= bytes.size()) return std::nullopt;
  return ZipEntryCount64(bytes.substr(*end->zip64EndOffset));
}

std::optional<std::uint64_t> ZipEntryCount(std::FILE* file) {
  const off_t start = ftello(file);
  const auto readAt = [file](off_t offset, std::size_t size) {
    std::string bytes(size, '\0');
    if (fseeko(file, offset, SEEK_SET) != 0) return std::string();
    bytes.resize(std::fread(bytes.data(), 1, size, file));
    return bytes;
  };
  std::optional<std::uint64_t> count;
  if (fseeko(file, 0, SEEK_END) == 0) {
    const off_t size = ftello(file);
    const auto tailSize = static_cast<off_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(size), kEndSize + kLongestComment));
    const auto end = ReadZipEnd(readAt(size - tailSize, static_cast<std::size_t>(tailSize)));
    if (end && !end->zip64EndOffset) {
      count = end->entries;
    } else if (end && *end->zip64EndOffset < static_cast<std::uint64_t>(size)) {
      count = ZipEntryCount64(readAt(static_cast<off_t>(*end->zip64EndOffset), kZip64EndSize));
    }
  }
  fseeko(file, start, SEEK_SET);
  return count;
}

}  // namespace depreciation
