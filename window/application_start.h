// SPDX-License-Identifier: GPL-3.0-or-later
// Opens the toolkit on the display. With no display to open the window on, the program says so
// in one line and ends with status 1, rather than aborting with the toolkit's own report.
#pragma once

#include <QApplication>

#include <memory>

namespace depreciation {

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv);

}  // namespace depreciation
