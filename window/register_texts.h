// SPDX-License-Identifier: GPL-3.0-or-later
// The register window's texts from the libraries' UTF-8 and counts as the window shows them.
#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

namespace depreciation {

inline QString TextOf(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// 1204 as "1,204".
inline QString CountText(std::size_t count) {
  QString digits = QString::number(count);
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, ',');
  return digits;
}

}  // namespace depreciation
