// SPDX-License-Identifier: GPL-3.0-or-later
// A limit in bytes as messages give it: in MiB or KiB when it is a whole number of them.
#pragma once

#include <cstdint>
#include <string>

namespace depreciation {

// "16 MiB", "4 KiB", "1000 bytes".
std::string SizeText(std::uint64_t bytes);

}  // namespace depreciation
