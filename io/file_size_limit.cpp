// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/file_size_limit.h"

#include <atomic>

namespace depreciation {
namespace {

// One atomic flag for the whole process; nothing sets it back, so the first note holds.
std::atomic<bool> limitReached{false};

}  // namespace

void NoteFileSizeLimitReached() noexcept { limitReached.store(true); }

bool FileSizeLimitReached() { return limitReached.load(); }

}  // namespace depreciation
