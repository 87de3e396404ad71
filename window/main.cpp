// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the program with its one window; closing the window ends it. Given a register,
// `depreciation FILE [--year-end DD/MM] [--first-year days|months|half|full] [--year YYYY]`, it
// opens the register window on it instead.
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "window/application_start.h"
#include "window/form1.h"
#include "window/form1_actions.h"
#include "window/register_options.h"
#include "window/register_window.h"

int main(int argc, char* argv[]) {
  // The toolkit takes its own options (-platform, -style) out of the arguments first.
  const auto application = depreciation::OpenApplication(argc, argv);
  std::optional<depreciation::RegisterOptions> options;
  try {
    options =
        depreciation::ReadRegisterOptions(std::vector<std::string_view>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "depreciation: %s\n", error.what());
    return 2;
  }
  QApplication::setApplicationName("Depreciation");
  QGuiApplication::setDesktopFileName("io.github.depreciation.Depreciation");
  if (options) {
    depreciation::RegisterWindow window;
    window.show();
    window.Open(QString::fromLocal8Bit(options->file.c_str()), options->rules, options->year);
    return QApplication::exec();
  }
  depreciation::Form1 window;
  new depreciation::Form1Actions(window);
  window.show();
  return QApplication::exec();
}
