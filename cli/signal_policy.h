// SPDX-License-Identifier: GPL-3.0-or-later
// What signals do to a run: SIGINT, SIGTERM and SIGHUP remove a named temporary file before they
// end it as they would have; SIGXFSZ fails the write that met the file size limit rather than
// ending the run on the spot.
#pragma once

namespace depreciation {

// For the whole process, once at the start of a run; a signal the run was started with
// ignored (nohup, background jobs) stays ignored.
void InstallSignalPolicy();

}  // namespace depreciation
