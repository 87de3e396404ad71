// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output_names.h"

#include <unistd.h>

#include <array>
#include <cstddef>
#include <string_view>

namespace depreciation {

// Supplies the names a run gives the file it writes for a workbook or a journal, and the check
// that goes with the workbook names. The check reads the start of an open file by position, so the
// descriptor's own offset does not move.
ReplacementNames WorkbookNames() {
  return {".xlsx-XXXXXX", ".incomplete.xlsx", "incomplete-XXXXXX.xlsx", 5, IsWorkbookWeWrite};
}

ReplacementNames JournalNames() { return {".journal-XXXXXX", "", "", 0, nullptr, true, "journal"}; }

bool IsWorkbookWeWrite(int descriptor) {
  // A zip local header (30 bytes, the name's length at 26) and the first part's name.
  constexpr std::string_view kFirstPart = "[Content_Types].xml";
  constexpr std::size_t kHeader = 30;
  std::array<char, kHeader + kFirstPart.size()> head{};
  std::size_t got = 0;
  // pread may return fewer bytes than asked for, so the read repeats until all 49 (30 + 19) are
  // there; a shorter file or a failed read is no match.
  while (got < head.size()) {
    const ssize_t read =
        ::pread(descriptor, head.data() + got, head.size() - got, static_cast<off_t>(got));
    if (read <= 0) return false;
    got += static_cast<std::size_t>(read);
  }
  const std::string_view text(head.data(), head.size());
  // The length is stored low byte first: 19 and 0 give 19.
  const auto nameLength = static_cast<std::size_t>(static_cast<unsigned char>(text[26]) |
                                                   static_cast<unsigned char>(text[27]) << 8);
  return text.starts_with("PK\x03\x04") && nameLength == kFirstPart.size() &&
         text.substr(kHeader) == kFirstPart;
}

}  // namespace depreciation
