// An empty Qt Widgets window of the main window's size, and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle("Minimal");
  window.resize(517, 175);
  window.show();
  return QApplication::exec();
}
