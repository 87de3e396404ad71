// SPDX-License-Identifier: GPL-3.0-or-later
// register_window_bench FILE YEAR [CANCEL_AFTER_MS]: opens the register window on FILE under a
// 31/03 year end and `months` and prints, in milliseconds, the time from the open to the first
// paint of the Assets table with its figures, and the longest gap between the ticks of a 10 ms
// timer on the interface thread (each tick also asks the window's accessible tree for its
// children, as an accessibility client would) while the register is read and worked out. With
// CANCEL_AFTER_MS, Cancel is pressed after that long and it prints how long the run took to
// stop and how many rows the table shows after it.
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "window/register_window.h"

namespace {

class PaintWatch final : public QObject {
 public:
  PaintWatch(const depreciation::RegisterWindow& window, const QElapsedTimer& clock)
      : window_(window), clock_(clock) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && firstPaint < 0 && !window_.FailedLine().isEmpty() &&
        window_.Assets().rowCount() > 0) {
      firstPaint = clock_.elapsed();
    }
    return QObject::eventFilter(watched, event);
  }
  qint64 firstPaint = -1;

 private:
  const depreciation::RegisterWindow& window_;
  const QElapsedTimer& clock_;
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fputs("usage: register_window_bench FILE YEAR [CANCEL_AFTER_MS]\n", stderr);
    return 2;
  }
  QApplication application(argc, argv);
  depreciation::RegisterWindow window;
  window.SetMessageReport([](QWidget&, const QString& message) {
    std::fprintf(stderr, "message: %s\n", qPrintable(message));
  });
  window.show();
  QElapsedTimer clock;
  PaintWatch watch(window, clock);
  window.findChild<QTableView*>("Assets")->viewport()->installEventFilter(&watch);

  qint64 longestGap = 0;
  qint64 lastTick = 0;
  QTimer ticks;
  ticks.setInterval(10);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    if (window.Running()) longestGap = std::max(longestGap, now - lastTick);
    lastTick = now;
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&window)) {
      for (int child = 0; child < accessible->childCount(); ++child) {
        (void)accessible->child(child)->text(QAccessible::Name);
      }
    }
  });

  const int cancelAfter = argc > 3 ? std::atoi(argv[3]) : -1;
  qint64 cancelledAt = -1;
  depreciation::CalculationRules rules;
  rules.yearEnd = depreciation::YearEnd::LastDayOf(3);
  rules.firstYear = depreciation::FirstYearConvention::Months;
  clock.start();
  ticks.start();
  window.Open(QString::fromLocal8Bit(argv[1]), rules, std::atoi(argv[2]));
  if (cancelAfter >= 0) {
    QTimer::singleShot(cancelAfter, [&] {
      cancelledAt = clock.elapsed();
      window.Cancel();
    });
  }
  QTimer done;
  done.setInterval(5);
  QObject::connect(&done, &QTimer::timeout, [&] {
    if (window.Running()) return;
    if (cancelAfter >= 0 && cancelledAt >= 0) {
      std::printf("cancel stopped the run in %lld ms; rows shown after it: %d\n",
                  static_cast<long long>(clock.elapsed() - cancelledAt),
                  window.Assets().rowCount());
      QApplication::quit();
    } else if (cancelAfter < 0 && watch.firstPaint >= 0) {
      std::printf("first painted table: %lld ms; longest interface gap: %lld ms; assets: %d; %s\n",
                  static_cast<long long>(watch.firstPaint), static_cast<long long>(longestGap),
                  window.Assets().rowCount(), qPrintable(window.FailedLine()));
      QApplication::quit();
    }
  });
  done.start();
  return QApplication::exec();
}
