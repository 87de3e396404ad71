// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/application_start.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace depreciation {
namespace {

// The toolkit's messages while it opens, passed on once it has opened; when it fails, they
// are the toolkit's account of the same fault that the one line names, and are dropped.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
QList<HeldMessage> heldMessages;

[[noreturn]] void ReportNoDisplay() {
  const QByteArray display = qgetenv("DISPLAY");
  const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
  if (display.isEmpty() && wayland.isEmpty()) {
    std::fputs("depreciation: no display to open the window on (DISPLAY is not set)\n", stderr);
  } else {
    const QByteArray name = display.isEmpty() ? wayland : display;
    std::fprintf(stderr, "depreciation: no display to open the window on (cannot open \"%s\")\n",
                 name.constData());
  }
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

void HoldWhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // The toolkit's one fatal error while opening is that no platform, no display, would open.
  if (type == QtFatalMsg) ReportNoDisplay();
  heldMessages.append({type, QByteArray(context.category), text});
}

}  // namespace

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv) {
  const QtMessageHandler previous = qInstallMessageHandler(HoldWhileOpening);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous);
  for (const HeldMessage& message : heldMessages) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    qt_message_output(message.type, context, message.text);
  }
  heldMessages.clear();
  return application;
}

}  // namespace depreciation
