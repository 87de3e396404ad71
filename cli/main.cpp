// SPDX-License-Identifier: GPL-3.0-or-later
// depreciation-schedule: depreciation schedules on the command line, worked out exactly as the
// window's "Calulate" button does, for one asset or a whole register.
#include "cli/run_command_line.h"

int main(int argc, char** argv) { return depreciation::RunCommandLine(argc, argv); }
