// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/output_file.h"

#include <pthread.h>
#include <unistd.h>
#include <csignal>

#include <cerrno>
#include <cstring>

#include "io/io_errors.h"

namespace depreciation {

void OutputFile::Write(std::string_view block) const {
  if (closedPipe_ == ClosedPipe::RaisesSigpipe) {
    WriteAll(block);
    return;
  }
  // SIGPIPE blocked on this thread for the write (the signal goes to the thread that wrote); one
  // the write raised is taken off again before it is unblocked, one that was pending stays.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &pipe, &before);
  sigset_t pending;
  sigpending(&pending);
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  const auto restore = [&] {
    sigpending(&pending);
    if (!wasPending && sigismember(&pending, SIGPIPE) == 1) {
      const timespec now{0, 0};
      while (sigtimedwait(&pipe, nullptr, &now) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  };
  try {
    WriteAll(block);
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void OutputFile::WriteAll(std::string_view block) const {
  while (!block.empty()) {
    const ssize_t written = ::write(descriptor_, block.data(), block.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw OutputError("cannot write to " + name_ + ": " + std::strerror(errno));
    }
    block.remove_prefix(static_cast<std::size_t>(written));
  }
}

void MessageOutput::Write(std::string_view block) const {
  try {
    errors_.Write(block);
  } catch (const OutputError&) {
    failed_ = true;
  }
}

}  // namespace depreciation
