// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the offscreen platform: layout, focus, the life-time box, the command,
// error reports, Enter, and copying rows.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <optional>

#include "form1.h"
#include "form1_layout.h"
#include "schedule_list_view.h"

namespace depreciation {

class Form1Test : public QObject {
  Q_OBJECT

 private:
  struct Window {
    Form1 form;
    QLineEdit* date = form.findChild<QLineEdit*>("txtPurchaseDate");
    QLineEdit* value = form.findChild<QLineEdit*>("txtValue");
    QComboBox* life = form.findChild<QComboBox*>("cboLifeTime");
    ScheduleListView* list = form.findChild<ScheduleListView*>("ListView1");
    QPushButton* button = form.findChild<QPushButton*>("cmdCalulate");
    std::optional<ErrorKind> reportedKind;
    QString reportedMessage;

    Window() {
      form.SetErrorReport([this](QWidget&, const ScheduleError& error) {
        reportedKind = error.Kind();
        reportedMessage = QString::fromStdString(error.what());
      });
    }
    void Type(const QString& purchaseDate, const QString& assetValue, const QString& lifeTime) {
      date->setText(purchaseDate);
      value->setText(assetValue);
      life->setCurrentText(lifeTime);
    }
    QStringList Row(int position) const {
      QStringList cells;
      const QTreeWidgetItem* item = list->topLevelItem(position);
      for (int column = 0; column < list->columnCount(); ++column) cells << item->text(column);
      return cells;
    }
  };

  static void ShowAndActivate(QWidget& widget) {
    widget.show();
    widget.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&widget));
  }

 private slots:
  void layoutFollowsTheTableAtTheChosenFactor() {
    Window w;
    const double scale = w.form.LayoutScaleFactor();
    QVERIFY(scale >= 1.0);
    QCOMPARE(w.form.size(), QSize(ScaledPixels(kClientWidthTwips, scale),
                                  ScaledPixels(kClientHeightTwips, scale)));
    QCOMPARE(w.form.minimumSize(), w.form.maximumSize());
    const std::pair<const char*, TwipsRect> table[] = {{"txtPurchaseDate", kPurchaseDateRect},
                                                       {"txtValue", kValueRect},
                                                       {"cboLifeTime", kLifeTimeRect},
                                                       {"ListView1", kListViewRect},
                                                       {"cmdCalulate", kCalculateRect},
                                                       {"Label1", kLabel1Rect},
                                                       {"Label2", kLabel2Rect},
                                                       {"Label3", kLabel3Rect},
                                                       {"Label4", kLabel4Rect}};
    for (const auto& [name, rect] : table) {
      auto* control = w.form.findChild<QWidget*>(name);
      QVERIFY2(control != nullptr, name);
      QCOMPARE(control->parentWidget(), &w.form);
      QCOMPARE(control->geometry(), ScaledRect(rect, scale));
    }
    for (int column = 0; column < 6; ++column) {
      QCOMPARE(w.list->columnWidth(column),
               ScaledPixels(kColumnWidthsTwips[static_cast<std::size_t>(column)], scale));
    }
    // Nothing clips at the window's font.
    const QFontMetrics metrics = w.form.fontMetrics();
    for (const char* name : {"Label1", "Label2", "Label3", "Label4"}) {
      auto* label = w.form.findChild<QLabel*>(name);
      QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(), name);
    }
    for (int column = 0; column < 6; ++column) {
      QVERIFY(metrics.horizontalAdvance(w.list->headerItem()->text(column)) <
              w.list->columnWidth(column));
    }
  }

  void aFontThatFitsKeepsTheDrawnGeometry() {
    QFont small = QApplication::font();
    small.setPixelSize(8);
    const QFont previous = QApplication::font();
    QApplication::setFont(small);
    Window w;
    QApplication::setFont(previous);
    QCOMPARE(w.form.LayoutScaleFactor(), 1.0);
    QCOMPARE(w.form.size(), QSize(517, 175));
    QCOMPARE(w.date->geometry(), QRect(88, 24, 81, 21));
    QCOMPARE(w.list->geometry(), QRect(8, 56, 505, 113));
  }

  void startsEmptyWithCaptionsAndHeadings() {
    Window w;
    QCOMPARE(w.form.windowTitle(), QString("Depreciation"));
    QVERIFY(!w.form.windowIcon().isNull());
    QCOMPARE(w.form.windowIcon().availableSizes(), (QList<QSize>{QSize(32, 32), QSize(16, 16)}));
    QCOMPARE(w.button->text(), QString("Calulate"));
    QCOMPARE(w.date->text(), QString());
    QCOMPARE(w.value->text(), QString());
    QCOMPARE(w.life->currentText(), QString("5"));
    QCOMPARE(w.list->topLevelItemCount(), 0);
    const QStringList captions{"Purchase Date", "Value", "LifeTime(Year)", "dd/mm/yyyy"};
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(w.form.findChild<QLabel*>(QString("Label%1").arg(i + 1))->text(), captions[i]);
    }
    const QStringList headings{"Year", "B/F", "Day", "Depreciation", "Accumulate", "C/F"};
    for (int column = 0; column < 6; ++column) {
      QCOMPARE(w.list->headerItem()->text(column), headings[column]);
      const Qt::Alignment side = column == 0 ? Qt::AlignLeft : Qt::AlignRight;
      QVERIFY(Qt::Alignment(w.list->headerItem()->textAlignment(column)) & side);
    }
    QVERIFY(!w.list->isSortingEnabled());
    QCOMPARE(w.list->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(w.list->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(w.date->accessibleName(), QString("Purchase Date"));
    QCOMPARE(w.value->accessibleName(), QString("Value"));
    QCOMPARE(w.life->accessibleName(), QString("LifeTime(Year)"));
  }

  void focusStartsInTheDateAndTabGoesRound() {
    Window w;
    ShowAndActivate(w.form);
    QCOMPARE(QApplication::focusWidget(), w.date);
    const QList<QWidget*> order{w.value, w.life, w.list, w.button, w.date};
    for (QWidget* next : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focused = QApplication::focusWidget();
      QVERIFY2(focused == next || focused->parentWidget() == next,
               qPrintable(focused->objectName()));
    }
  }

  void lifeTimeEntriesAndTypedLifeTime() {
    Window w;
    QStringList entries;
    for (int i = 0; i < w.life->count(); ++i) entries << w.life->itemText(i);
    QCOMPARE(entries, (QStringList{"3", "5", "10", "15", "20"}));
    w.life->setCurrentIndex(3);
    QCOMPARE(w.life->currentText(), QString("15"));

    ShowAndActivate(w.form);
    w.Type("15/03/2003", "7000", "");
    w.life->setFocus();
    QTest::keyClicks(w.life->lineEdit(), "7");
    QTest::keyClick(w.life->lineEdit(), Qt::Key_Return);
    QCOMPARE(w.life->count(), 5);
    QCOMPARE(w.life->currentText(), QString("7"));
    QCOMPARE(w.list->topLevelItemCount(), 8);
    QCOMPARE(w.Row(1)[3], QString("1,000.00"));
  }

  void clickGivesTheWorkedExampleAndAgainDoesNotDouble() {
    Window w;
    ShowAndActivate(w.form);
    w.Type("15/03/2003", "10000", "5");
    for (int click = 0; click < 2; ++click) {
      QTest::mouseClick(w.button, Qt::LeftButton);
      QCOMPARE(w.list->topLevelItemCount(), 6);
    }
    QCOMPARE(w.Row(0),
             (QStringList{"2003", "10,000.00", "292", "1,600.00", "1,600.00", "8,400.00"}));
    QCOMPARE(w.Row(1),
             (QStringList{"2004", "8,400.00", "366", "2,000.00", "3,600.00", "6,400.00"}));
    QCOMPARE(w.Row(4), (QStringList{"2007", "2,400.00", "365", "2,000.00", "9,600.00", "400.00"}));
    QCOMPARE(w.Row(5), (QStringList{"2008", "400.00", "74", "400.00", "10,000.00", ".00"}));
    QVERIFY(!w.reportedKind);
    for (int column = 0; column < 6; ++column) {
      const Qt::Alignment side = column == 0 ? Qt::AlignLeft : Qt::AlignRight;
      QVERIFY(Qt::Alignment(w.list->topLevelItem(0)->textAlignment(column)) & side);
    }
  }

  void errorIsReportedAndTheWindowKeepsRowsAndTexts() {
    Window w;
    ShowAndActivate(w.form);
    w.Type("15/03/9998", "10000", "5");
    QTest::mouseClick(w.button, Qt::LeftButton);
    QCOMPARE(w.reportedKind, std::optional(ErrorKind::Conversion));
    QVERIFY(w.reportedMessage.endsWith("runs past the year 9999"));
    QVERIFY(w.form.isVisible());
    QCOMPARE(w.list->topLevelItemCount(), 2);
    QCOMPARE(w.Row(1)[0], QString("9999"));
    QCOMPARE(w.date->text(), QString("15/03/9998"));
    QCOMPARE(w.value->text(), QString("10000"));

    // An input that fails leaves the list empty.
    w.Type("15/03/2003", "", "5");
    QTest::mouseClick(w.button, Qt::LeftButton);
    QCOMPARE(w.reportedMessage, QString("Value: \"\" is not a number"));
    QCOMPARE(w.list->topLevelItemCount(), 0);
  }

  void errorIsShownInAMessageBoxByDefault() {
    Form1 form;
    ShowAndActivate(form);
    form.findChild<QLineEdit*>("txtPurchaseDate")->setText("15/03/2003");
    QString title;
    QString text;
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        title = box->windowTitle();
        text = box->text();
        box->accept();
      }
    });
    QTest::mouseClick(form.findChild<QPushButton*>("cmdCalulate"), Qt::LeftButton);
    QCOMPARE(title, QString("Depreciation"));
    QCOMPARE(text, QString("Conversion error\n\nValue: \"\" is not a number"));
  }

  void enterInAnyFieldCalculates() {
    for (const char* field : {"txtPurchaseDate", "txtValue"}) {
      Window w;
      ShowAndActivate(w.form);
      w.Type("15/03/2003", "10000", "5");
      auto* box = w.form.findChild<QLineEdit*>(field);
      box->setFocus();
      QTest::keyClick(box, Qt::Key_Return);
      QCOMPARE(w.list->topLevelItemCount(), 6);
    }
  }

  void ctrlCCopiesRowsAsTabSeparatedText() {
    Window w;
    ShowAndActivate(w.form);
    w.Type("15/03/2003", "10000", "1");
    QTest::mouseClick(w.button, Qt::LeftButton);
    const QString heading = "Year\tB/F\tDay\tDepreciation\tAccumulate\tC/F\n";
    const QString first = "2003\t10,000.00\t292\t8,000.00\t8,000.00\t2,000.00\n";
    const QString last = "2004\t2,000.00\t74\t2,000.00\t10,000.00\t.00\n";

    w.list->setFocus();
    QTest::keyClick(w.list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), heading + first + last);

    w.list->topLevelItem(1)->setSelected(true);
    QTest::keyClick(w.list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), heading + last);
  }
};

}  // namespace depreciation

QTEST_MAIN(depreciation::Form1Test)
#include "form1_test.moc"
