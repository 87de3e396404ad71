// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the offscreen platform: layout, focus, the life-time box, the command,
// error reports, Enter, and copying rows.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <optional>
#include <utility>
#include <vector>

#include "window/form1.h"
#include "window/form1_layout.h"
#include "window/schedule_list_view.h"

namespace depreciation {

// Drives the real form by key and mouse events and reads the outcome back from its child widgets
// and the list's model. Qt Test runs the private slots as test functions, feeding a slot the rows
// of its `_data` partner. A test that changes the style or font does so before the form is built
// and undoes it itself, because these settings belong to the whole application.
class Form1Test : public QObject {
  Q_OBJECT

 private:
  // A form with its controls at hand and its error reports caught. `form` comes first because
  // members are initialised in order and the lookups need it; it owns the widgets, so the pointers
  // hold as long as the Window. The object names must match the form's, `cmdCalulate` included, or
  // a lookup gives null.
  struct Window {
    Form1 form;
    QLineEdit* date = form.findChild<QLineEdit*>("txtPurchaseDate");
    QLineEdit* value = form.findChild<QLineEdit*>("txtValue");
    QComboBox* life = form.findChild<QComboBox*>("cboLifeTime");
    ScheduleListView* list = form.findChild<ScheduleListView*>("ListView1");
    QPushButton* button = form.findChild<QPushButton*>("cmdCalulate");
    // Empty until the form reports an error; nothing here clears it again, so a test of several
    // runs sees the last report.
    std::optional<ErrorKind> reportedKind;
    QString reportedMessage;

    Window() {
      // Takes the place of the message box, which would wait for a click. The lambda holds `this`,
      // so a Window has to stay where it was built.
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
    int RowCount() const { return list->model()->rowCount(); }
    QStringList Row(int position) const {
      QStringList cells;
      for (int column = 0; column < list->model()->columnCount(); ++column) {
        cells << list->model()->index(position, column).data().toString();
      }
      return cells;
    }
  };

  // The application's style and font for as long as it lives; a point size of 0 keeps the font.
  class Appearance {
   public:
    // Saves the style by name, since QApplication::setStyle deletes the old style object. Declare
    // an Appearance before the Window, so that the form is built with the new look and is gone
    // before the old one returns.
    Appearance(const QString& style, int pointSize)
        : previousStyle_(QApplication::style()->name()), previousFont_(QApplication::font()) {
      QApplication::setStyle(style);
      if (pointSize > 0) {
        QFont font = previousFont_;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
      }
    }
    // Runs on the early return of a failed check too, so one failure does not carry its style into
    // the next test.
    ~Appearance() {
      QApplication::setFont(previousFont_);
      QApplication::setStyle(previousStyle_);
    }
    Appearance(const Appearance&) = delete;
    Appearance& operator=(const Appearance&) = delete;

   private:
    QString previousStyle_;
    QFont previousFont_;
  };

  // Waits until the window is active, since QApplication::focusWidget() gives no widget of a
  // window without keyboard focus.
  static void ShowAndActivate(QWidget& widget) {
    widget.show();
    widget.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&widget));
  }

 private slots:
  // Recomputes the sizes from the shared table of twips and the factor the form reports, so it
  // does not depend on the default font; exact pixels are pinned down in the test of a font that
  // fits.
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
  }

  void everyStyleAndFontShowsTheControlsInFull_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("pointSize");
    // Three styles with two font settings each give six runs; 0 keeps the default size, as
    // Appearance takes it.
    for (const char* style : {"Fusion", "Windows", "Adwaita"}) {
      QTest::addRow("%s, default font", style) << style << 0;
      QTest::addRow("%s, 16 points", style) << style << 16;
    }
  }

  void everyStyleAndFontShowsTheControlsInFull() {
    QFETCH(QString, style);
    QFETCH(int, pointSize);
    // Checked first because setStyle with an unknown name leaves the old style in place.
    QVERIFY2(QStyleFactory::keys().contains(style), qPrintable(style + " is not installed"));
    const Appearance appearance(style, pointSize);
    Window w;
    ShowAndActivate(w.form);
    // Qt gives a style's name in lower case, unlike the keys of the factory.
    QCOMPARE(w.form.style()->name(), style.toLower());

    // Direct children alone: the inner parts of the list and the combo box are laid out by those
    // widgets, not by the form.
    for (QWidget* control : w.form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      const QSize least = control->minimumSizeHint();
      QVERIFY2(least.width() <= control->width() && least.height() <= control->height(),
               qPrintable(control->objectName()));
    }
    for (int column = 0; column < 6; ++column) {
      QVERIFY(w.list->header()->sectionSizeHint(column) <= w.list->columnWidth(column));
    }
    // Filled in by hand because the combo box's own initStyleOption is protected. The arrow's
    // rectangle comes back in the combo box's coordinates, so it is moved by the box's position
    // before being compared with the form.
    QStyleOptionComboBox combo;
    combo.initFrom(w.life);
    combo.editable = true;
    combo.subControls = QStyle::SC_All;
    const QRect arrow = w.life->style()->subControlRect(QStyle::CC_ComboBox, &combo,
                                                        QStyle::SC_ComboBoxArrow, w.life);
    QVERIFY(!arrow.isEmpty());
    QVERIFY(w.form.rect().contains(arrow.translated(w.life->pos())));

    w.Type("15/03/2003", "10000", "5");
    QTest::mouseClick(w.button, Qt::LeftButton);
    // Five years from 15 March touch six calendar years, hence six rows; the checks below want the
    // last of them visible without scrolling.
    QCOMPARE(w.RowCount(), 6);
    for (int column = 0; column < 6; ++column) {
      const QRect lastRow = w.list->visualRect(w.list->model()->index(5, column));
      QVERIFY(w.list->viewport()->rect().contains(lastRow));
    }
    int columnsWidth = 0;
    for (int column = 0; column < 6; ++column) columnsWidth += w.list->columnWidth(column);
    QVERIFY(columnsWidth <= w.list->viewport()->width());

    QVERIFY(w.form.width() <= 1280 && w.form.height() <= 1024);
  }

  void aFontTooLargeForTheScreenStopsAtTheScreen() {
    const Appearance appearance("Fusion", 24);
    Window w;
    const QSize available = w.form.screen()->availableGeometry().size();
    // The bounds below depend on this screen size, so a different offscreen screen fails here,
    // where the cause is plain.
    QCOMPARE(available, QSize(1280, 1024));
    QVERIFY(w.form.width() <= available.width() && w.form.height() <= available.height());
    // A factor larger by 0.01 would already be too wide, which shows that the form stopped at the
    // screen and not somewhere well below it.
    QVERIFY(ScaledPixels(kClientWidthTwips, w.form.LayoutScaleFactor() + 0.01) > 1280);
    QVERIFY(w.form.rect().contains(w.button->geometry()));
  }

  void aFontThatFitsKeepsTheDrawnGeometry() {
    QFont small = QApplication::font();
    small.setPixelSize(8);
    const QFont previous = QApplication::font();
    QApplication::setFont(small);
    Window w;
    // Put back as soon as the form is built, before a failed check can leave the function early.
    // The checks then look at the layout chosen under the small font.
    QApplication::setFont(previous);
    // At a factor of 1.0 the expected pixels can be written out, independent of ScaledPixels and
    // the table.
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
    // Index 1 is the second entry, so the 5 above is a chosen entry and not merely typed text.
    QCOMPARE(w.life->currentIndex(), 1);
    QCOMPARE(w.RowCount(), 0);
    const QStringList captions{"Purchase Date", "Value", "LifeTime(Year)", "dd/mm/yyyy"};
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(w.form.findChild<QLabel*>(QString("Label%1").arg(i + 1))->text(), captions[i]);
    }
    const QStringList headings{"Year", "B/F", "Day", "Depreciation", "Accumulate", "C/F"};
    for (int column = 0; column < 6; ++column) {
      QCOMPARE(w.list->model()->headerData(column, Qt::Horizontal).toString(), headings[column]);
      // The role gives a combination of flags, so the side is tested as a bit and a vertical flag
      // may be set as well.
      const Qt::Alignment side = column == 0 ? Qt::AlignLeft : Qt::AlignRight;
      QVERIFY(
          Qt::Alignment(
              w.list->model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt()) &
          side);
    }
    QVERIFY(!w.list->isSortingEnabled());
    QCOMPARE(w.list->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(w.list->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(w.date->accessibleName(), QString("Purchase Date"));
    QCOMPARE(w.value->accessibleName(), QString("Value"));
    QCOMPARE(w.life->accessibleName(), QString("LifeTime(Year)"));
    QCOMPARE(w.date->accessibleDescription(), QString("dd/mm/yyyy"));
    QCOMPARE(w.list->accessibleName(), QString("Schedule"));
    const QStringList tips{"Year",
                           "Brought forward",
                           "Days counted",
                           "Depreciation charged",
                           "Accumulated depreciation",
                           "Carried forward"};
    for (int column = 0; column < 6; ++column) {
      QCOMPARE(w.list->model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(),
               tips[column]);
    }
  }

  void focusStartsInTheDateAndTabGoesRound() {
    Window w;
    ShowAndActivate(w.form);
    QCOMPARE(QApplication::focusWidget(), w.date);
    // The order after the date field; the last step comes back to it and proves that the ring
    // closes.
    const QList<QWidget*> order{w.value, w.life, w.list, w.button, w.date};
    for (QWidget* next : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focused = QApplication::focusWidget();
      // An editable combo box holds a line edit, so focus on a child of the expected widget counts
      // as well.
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
    // A fresh window for each key, since both start from the preset 5: Down goes to 10, Up to 3.
    for (const auto& [key, text] : {std::pair{Qt::Key_Down, "10"}, std::pair{Qt::Key_Up, "3"}}) {
      Window fresh;
      QTest::keyClick(fresh.life, key);
      QCOMPARE(fresh.life->currentText(), QString(text));
    }

    ShowAndActivate(w.form);
    w.Type("15/03/2003", "7000", "");
    w.life->setFocus();
    QTest::keyClicks(w.life->lineEdit(), "7");
    QTest::keyClick(w.life->lineEdit(), Qt::Key_Return);
    // By default an editable QComboBox adds the typed text to its entries on Enter; the count
    // shows that this did not happen.
    QCOMPARE(w.life->count(), 5);
    QCOMPARE(w.life->currentText(), QString("7"));
    QCOMPARE(w.RowCount(), 8);
    // Row 1 is the first full year: 7,000.00 / 7.
    QCOMPARE(w.Row(1)[3], QString("1,000.00"));
  }

  void aTypedLifeTimeIsWhatIsCalculated() {
    Window w;
    ShowAndActivate(w.form);
    w.Type("15/03/2003", "10000", "");
    // A life of n years from mid-March gives n + 1 rows. 1 and 2 are the beginnings of the entries
    // 10, 15 and 20, so a completion while typing would change the text and the number of rows.
    for (const auto& [typed, rows] : {std::pair{"1", 2}, std::pair{"2", 3}, std::pair{"7", 8}}) {
      w.life->lineEdit()->clear();
      QTest::keyClicks(w.life->lineEdit(), typed);
      QTest::mouseClick(w.button, Qt::LeftButton);
      QCOMPARE(w.life->currentText(), QString(typed));
      QCOMPARE(w.RowCount(), rows);
    }
  }

  void keysOnTheFocusedButtonCalculateOnce_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
  }

  void keysOnTheFocusedButtonCalculateOnce() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Window w;
    ShowAndActivate(w.form);
    w.Type("15/03/2003", "10000", "5");
    int runs = 0;
    // Counts the runs by the resets of the model. If both the button and the window acted on one
    // key, the row count alone would not show it.
    QObject::connect(w.list->model(), &QAbstractItemModel::modelReset, [&] { ++runs; });
    w.button->setFocus();
    QTest::keyClick(w.button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(runs, 1);
    QCOMPARE(w.RowCount(), 6);
  }

  void focusGoesToTheFieldAtFaultWithItsTextSelected_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("life");
    QTest::addColumn<QString>("field");
    // A row's name, its three inputs and the object name of the field to blame. In the last case
    // the inputs are valid one by one, but five years from 9998 run past 9999, and the life time
    // is taken as the fault.
    const char* const cases[][5] = {
        {"date", "31/02/2003", "10000", "5", "txtPurchaseDate"},
        {"value", "15/03/2003", "12a", "5", "txtValue"},
        {"life time", "15/03/2003", "10000", "x", "cboLifeTime"},
        {"life time of 0", "15/03/2003", "10000", "0", "cboLifeTime"},
        {"past 9999", "15/03/9998", "10000", "5", "cboLifeTime"},
    };
    for (const auto& [name, date, value, life, field] : cases) {
      QTest::newRow(name) << QString(date) << QString(value) << QString(life) << QString(field);
    }
  }

  void focusGoesToTheFieldAtFaultWithItsTextSelected() {
    QFETCH(QString, date);
    QFETCH(QString, value);
    QFETCH(QString, life);
    QFETCH(QString, field);
    Window w;
    ShowAndActivate(w.form);
    w.Type(date, value, life);
    QTest::mouseClick(w.button, Qt::LeftButton);
    QVERIFY(w.reportedKind);
    auto* faulty = w.form.findChild<QWidget*>(field);
    // The combo box is the widget that has the focus, but its text and selection are in its line
    // edit.
    auto* edit = field == "cboLifeTime" ? w.life->lineEdit() : qobject_cast<QLineEdit*>(faulty);
    QCOMPARE(QApplication::focusWidget(), faulty);
    // Needed beside the next line, which two empty strings would satisfy.
    QVERIFY(edit->hasSelectedText());
    QCOMPARE(edit->selectedText(), edit->text());
  }

  // The charge is 2,000.00 a year: 2003 bears 292 of 365 days, or 1,600.00, four full years
  // follow, and 2008 takes the 400.00 left. The second click must replace the rows; adding them
  // would give 12.
  void clickGivesTheWorkedExampleAndAgainDoesNotDouble() {
    Window w;
    ShowAndActivate(w.form);
    w.Type("15/03/2003", "10000", "5");
    for (int click = 0; click < 2; ++click) {
      QTest::mouseClick(w.button, Qt::LeftButton);
      QCOMPARE(w.RowCount(), 6);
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
      QVERIFY(Qt::Alignment(w.list->model()->index(0, column).data(Qt::TextAlignmentRole).toInt()) &
              side);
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
    // The rows for 9998 and 9999 were complete before the run failed, and they stay.
    QCOMPARE(w.RowCount(), 2);
    QCOMPARE(w.Row(1)[0], QString("9999"));
    QCOMPARE(w.date->text(), QString("15/03/9998"));
    QCOMPARE(w.value->text(), QString("10000"));

    // An input that fails leaves the list empty.
    w.Type("15/03/2003", "", "5");
    QTest::mouseClick(w.button, Qt::LeftButton);
    QCOMPARE(w.reportedMessage, QString("Value: \"\" is not a number"));
    QCOMPARE(w.RowCount(), 0);
  }

  void errorIsShownInAMessageBoxByDefault() {
    // Built without the Window helper, whose report handler would replace the box.
    Form1 form;
    ShowAndActivate(form);
    form.findChild<QLineEdit*>("txtPurchaseDate")->setText("15/03/2003");
    QString title;
    QString text;
    // Set before the click, because the box's own event loop keeps the click from returning until
    // the box is closed. The timer fires in that loop; with no box up, the texts stay empty and
    // the comparisons fail.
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
      QCOMPARE(w.RowCount(), 6);
    }
  }

  void accessibilityReadsEveryCellAsATable() {
    Window w;
    ShowAndActivate(w.form);
    w.Type("15/03/2003", "10000", "5");
    QTest::mouseClick(w.button, Qt::LeftButton);
    QApplication::processEvents();  // the view lays its rows out when events are next handled
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(w.list);
    QVERIFY(list != nullptr);
    QCOMPARE(list->text(QAccessible::Name), QString("Schedule"));
    QAccessibleTableInterface* table = list->tableInterface();
    QVERIFY(table != nullptr);
    QCOMPARE(table->rowCount(), 6);
    QCOMPARE(table->columnCount(), 6);
    for (int row = 0; row < 6; ++row) {
      for (int column = 0; column < 6; ++column) {
        // Ties the accessible names to the texts the model shows, so a swapped row or column would
        // be noticed.
        QCOMPARE(table->cellAt(row, column)->text(QAccessible::Name), w.Row(row)[column]);
      }
    }
  }

  void cellsShowTheirWorkingInTooltipsAndAccessibleDescriptions() {
    Window w;
    ShowAndActivate(w.form);
    w.Type("15/03/2003", "10000", "5");
    QTest::mouseClick(w.button, Qt::LeftButton);
    QApplication::processEvents();
    const QAbstractItemModel* model = w.list->model();
    const auto working = [&](int row, int column, int role) {
      return model->index(row, column).data(role).toString();
    };
    const QString times = QString::fromUtf8("\u00d7");
    // Keyed by row and column, counted from 0. B/F is the value less the Accumulate of the row
    // before, which is .00 for the first; the last Depreciation is the B/F less the residual. The
    // 3,600.00 in rows 1 and 2 is 1,600.00 + 2,000.00.
    const std::vector<std::pair<std::pair<int, int>, QString>> expected = {
        {{0, 1}, "10,000.00 - .00 = 10,000.00"},
        {{0, 3}, "2,000.00 " + times + " 292 / 365 = 1,600.00"},
        {{0, 4}, ".00 + 1,600.00 = 1,600.00"},
        {{0, 5}, "10,000.00 - 1,600.00 = 8,400.00"},
        {{1, 3}, "10,000.00 / 5 = 2,000.00"},
        {{1, 5}, "10,000.00 - 3,600.00 = 6,400.00"},
        {{2, 1}, "10,000.00 - 3,600.00 = 6,400.00"},
        {{5, 3}, "400.00 - .00 = 400.00"},
        {{5, 4}, "9,600.00 + 400.00 = 10,000.00"},
        {{5, 5}, "10,000.00 - 10,000.00 = .00"}};
    for (const auto& [cell, text] : expected) {
      QCOMPARE(working(cell.first, cell.second, Qt::ToolTipRole), text);
      QCOMPARE(working(cell.first, cell.second, Qt::AccessibleDescriptionRole), text);
    }
    // The Year and Day cells have no working; the cells' texts are as before.
    for (int row = 0; row < 6; ++row) {
      for (const int column : {0, 2}) {
        QVERIFY(!model->index(row, column).data(Qt::ToolTipRole).isValid());
        QVERIFY(!model->index(row, column).data(Qt::AccessibleDescriptionRole).isValid());
      }
    }
    QCOMPARE(w.Row(0),
             (QStringList{"2003", "10,000.00", "292", "1,600.00", "1,600.00", "8,400.00"}));

    // A screen reader reads the working as the cell's description.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(w.list);
    QAccessibleTableInterface* table = list->tableInterface();
    QCOMPARE(table->cellAt(0, 3)->text(QAccessible::Description),
             "2,000.00 " + times + " 292 / 365 = 1,600.00");
    QCOMPARE(table->cellAt(2, 1)->text(QAccessible::Description),
             QString("10,000.00 - 3,600.00 = 6,400.00"));

    // Hovering over a cell shows its working as the tooltip.
    const QRect cell = w.list->visualRect(model->index(1, 3));
    // Sent to the viewport, the widget that lies under the mouse in an item view; the event
    // carries the point both in the viewport's coordinates and on the screen.
    QHelpEvent help(QEvent::ToolTip, cell.center(), w.list->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(w.list->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), QString("10,000.00 / 5 = 2,000.00"));
    QToolTip::hideText();

    // The rows that a failed run completed keep their workings.
    w.Type("15/03/9998", "10000", "5");
    QTest::mouseClick(w.button, Qt::LeftButton);
    QCOMPARE(w.RowCount(), 2);
    QCOMPARE(working(1, 3, Qt::ToolTipRole), QString("10,000.00 / 5 = 2,000.00"));
    w.Type("15/03/2003", "", "5");
    QTest::mouseClick(w.button, Qt::LeftButton);
    QCOMPARE(w.RowCount(), 0);
  }

  void ctrlCCopiesRowsAsTabSeparatedText() {
    Window w;
    ShowAndActivate(w.form);
    // One year from 15 March gives two rows: 10,000.00 × 292 / 365 = 8,000.00, then the 2,000.00
    // left.
    w.Type("15/03/2003", "10000", "1");
    QTest::mouseClick(w.button, Qt::LeftButton);
    const QString heading = "Year\tB/F\tDay\tDepreciation\tAccumulate\tC/F\n";
    const QString first = "2003\t10,000.00\t292\t8,000.00\t8,000.00\t2,000.00\n";
    const QString last = "2004\t2,000.00\t74\t2,000.00\t10,000.00\t.00\n";

    w.list->setFocus();
    // No row has been selected yet, and the copy then takes both.
    QTest::keyClick(w.list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), heading + first + last);

    // The Rows flag widens the one index to its whole row, so the copy holds this row under the
    // same heading.
    w.list->selectionModel()->select(w.list->model()->index(1, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(w.list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), heading + last);
  }
};

}  // namespace depreciation

// Supplies a main with a QApplication, which widgets need. The moc file is included below because
// the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(depreciation::Form1Test)
#include "form1_test.moc"
