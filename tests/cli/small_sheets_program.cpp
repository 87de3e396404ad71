// SPDX-License-Identifier: GPL-3.0-or-later
// depreciation-schedule with sheets of 20,000 rows, for the tests only: a register of a few dozen
// thousand rows shows what one of more than a sheet's 1,048,576 rows does.
#include "cli/run_command_line.h"

int main(int argc, char** argv) { return depreciation::RunCommandLine(argc, argv, 20'000); }
