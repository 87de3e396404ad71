// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/file_size_limit.h"

#include <csignal>

#include <atomic>

namespace depreciation {
namespace {

std::atomic<bool> limitReached{false};

extern "C" void NoteFileSizeLimit(int /*signal*/) { limitReached.store(true); }

}  // namespace

void CatchFileSizeLimit() {
  struct sigaction action {};
  action.sa_handler = NoteFileSizeLimit;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGXFSZ, &action, nullptr);
}

bool FileSizeLimitReached() { return limitReached.load(); }

}  // namespace depreciation
