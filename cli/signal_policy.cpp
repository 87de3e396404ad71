// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/signal_policy.h"

#include <csignal>

#include "io/file_size_limit.h"
#include "io/replaced_file.h"

namespace depreciation {
namespace {

extern "C" void RemoveTemporaryAndEnd(int signal) {
  RemoveTemporaryFileNow();
  // The handler was reset to the default on entry (SA_RESETHAND): the signal, blocked until the
  // handler returns, then ends the run as it would have.
  ::raise(signal);
}

extern "C" void NoteFileSizeLimit(int /*signal*/) { NoteFileSizeLimitReached(); }

}  // namespace

void InstallSignalPolicy() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
  struct sigaction action {};
  action.sa_handler = NoteFileSizeLimit;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace depreciation
