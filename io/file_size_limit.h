// SPDX-License-Identifier: GPL-3.0-or-later
// A write that met the file size limit (ulimit -f): the program decides what SIGXFSZ does; where
// it only fails the write (EFBIG), the limit met is noted here, so that a writer can tell it as
// such whatever error it saw.
#pragma once

namespace depreciation {

// Notes that a write met the limit: for a SIGXFSZ handler (async-signal-safe).
void NoteFileSizeLimitReached() noexcept;

// Whether a write has met the limit since the run began.
bool FileSizeLimitReached();

}  // namespace depreciation
