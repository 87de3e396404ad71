// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest Qt Widgets window of the main window's size: the toolkit's floor for start-up
// time and memory. With --label it shows one line of text, and so pays, as every window that
// shows text does, for loading the font database.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[]) {
  const bool withLabel = argc > 1 && std::strcmp(argv[1], "--label") == 0;
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle("Minimal");
  window.resize(517, 175);
  if (withLabel) new QLabel("Depreciation", &window);
  window.show();
  return QApplication::exec();
}
