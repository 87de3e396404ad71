// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the program with its one window; closing the window ends it.
#include "window/application_start.h"
#include "window/form1.h"

int main(int argc, char* argv[]) {
  const auto application = depreciation::OpenApplication(argc, argv);
  QApplication::setApplicationName("Depreciation");
  QGuiApplication::setDesktopFileName("io.github.depreciation.Depreciation");
  depreciation::Form1 window;
  window.show();
  return QApplication::exec();
}
