// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/size_text.h"

namespace depreciation {

// Picks the larger of MiB and KiB that divides the count evenly, else bytes: 1536 stays "1536
// bytes", and zero, which both divide, gives "0 bytes".
std::string SizeText(std::uint64_t bytes) {
  constexpr std::uint64_t kKibibyte = 1024;
  constexpr std::uint64_t kMebibyte = kKibibyte * kKibibyte;
  if (bytes != 0 && bytes % kMebibyte == 0) return std::to_string(bytes / kMebibyte) + " MiB";
  if (bytes != 0 && bytes % kKibibyte == 0) return std::to_string(bytes / kKibibyte) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace depreciation
