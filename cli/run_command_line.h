// SPDX-License-Identifier: GPL-3.0-or-later
// The whole of `depreciation-schedule`: its arguments in, its output written, its exit status.
#pragma once

namespace depreciation {

// 0 when every schedule is complete, 1 when a calculation, an asset or a write failed, 2 for a
// usage error.
int RunCommandLine(int argc, char** argv);

}  // namespace depreciation
