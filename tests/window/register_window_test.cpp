// SPDX-License-Identifier: GPL-3.0-or-later
// The register window on the offscreen platform, against the command line's own outputs for the
// same register and options: the assets' figures, the selected asset's schedule, the report and
// the journal; the rules and the year changed; an edit undone; saving and reading back; exports
// byte for byte; a printed report; a failed read; and the main window's saved schedule.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include "window/form1.h"
#include "window/form1_actions.h"
#include "window/register_window.h"
#include "window/schedule_list_view.h"

namespace depreciation {

namespace {

// A residual, a disposal, a group column and an asset that fails (no 31 February).
const QByteArray kRegister =
    "Asset,Purchase Date,Value,Life,Residual,Disposal Date,Category\n"
    "Car,15/03/2023,10000,5,1000,,Vehicles\n"
    "Van,01/07/2022,24000,4,,30/09/2025,Vehicles\n"
    "Desk,10/10/2020,1200.50,10,,,Furniture\n"
    "Broken,31/02/2023,500,3,,,Furniture\n"
    "Shelf,05/05/2024,\"1,800.00\",3,,,Furniture\n";

// These are the same rules that init() gives the window as a CalculationRules object. Change both
// together, or the window and the command line work out different figures.
const QStringList kRules{"--year-end", "31/03", "--first-year", "months"};

// A file that cannot be opened reads as empty bytes, so the result does not tell a missing file
// from an empty one.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// The open is tested first, so nothing is written to a closed file, and a short write counts as a
// failure. The file is closed on return, which flushes the text before the window or the command
// line reads it.
bool WriteAll(const QString& path, const QByteArray& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The CSV lines of a text, each split at its commas outside quotes.
std::vector<QStringList> CsvLines(const QByteArray& text) {
  std::vector<QStringList> lines;
  for (const QByteArray& line : text.split('\n')) {
    // The newline at the end of the text leaves an empty piece after the split, which would
    // otherwise count as one more row.
    if (line.isEmpty()) continue;
    QStringList cells;
    QString cell;
    bool quoted = false;
    // Quotes switch the state and are dropped, so "1,800.00" in quotes gives the single cell
    // 1,800.00. Lines are split before quotes are looked at, so a cell may not hold a line break,
    // and bytes are taken as Latin-1, so the text is expected to be ASCII.
    for (const char c : line) {
      if (c == '"') {
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        cells << cell;
        cell.clear();
      } else {
        cell += QChar::fromLatin1(c);
      }
    }
    // The last cell has no comma after it. A line that ends in a comma gets an empty last cell
    // here, which keeps the cell count right.
    cells << cell;
    lines.push_back(cells);
  }
  return lines;
}

}  // namespace

// Qt Test runs each private slot as a test, with init() before it and cleanup() after it, so a
// test starts from a fresh window on the same five assets. The helpers above the slots read what
// the window shows into the row layout that CsvLines gives for the command line's output, so the
// two sides compare directly.
class RegisterWindowTest : public QObject {
  Q_OBJECT

 private:
  // The folder lasts as long as the test object, so files of earlier tests are still there. init()
  // writes assets.csv again, and other names should not rely on being unused.
  QTemporaryDir folder_;
  QString register_;
  std::unique_ptr<RegisterWindow> window_;
  // Messages the window reports through the callback set in init(). They add up within a test, so
  // a second failure is checked with a size of 2.
  QStringList messages_;

  // What the command line writes to standard output for `arguments` (none without it).
  static std::optional<QByteArray> CommandLine(const QStringList& arguments) {
#ifdef DEPRECIATION_SCHEDULE_PROGRAM
    // The call blocks until the program ends or a minute has passed. Standard output is what comes
    // back; the exit code and standard error are not part of the result.
    QProcess process;
    process.start(DEPRECIATION_SCHEDULE_PROGRAM, arguments);
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
#else
    (void)arguments;
    // No value, rather than empty output, lets a test tell a program that was not built from one
    // that wrote nothing, and skip.
    return std::nullopt;
#endif
  }

  // qWaitFor keeps the event loop going while it waits, so the window can take in the results of
  // its run. It gives false after a minute, which is why callers wrap it in QVERIFY. Call it after
  // any change that starts a run and before reading figures.
  bool WaitForRun() {
    return QTest::qWaitFor([this] { return !window_->Running(); }, 60000);
  }

  // Columns are found by heading, so tests do not depend on their positions; the first match wins.
  // A missing heading gives a text that is not empty, so a check for an empty cell or a given
  // value fails and names the column.
  QString Cell(int row, const QString& heading) const {
    const AssetsModel& model = window_->Assets();
    for (int column = 0; column < model.columnCount(); ++column) {
      if (model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() == heading) {
        return model.CellText(row, column);
      }
    }
    return "no column " + heading;
  }

  // Looks a control up by object name and type. Either one being wrong gives a null pointer, and
  // most callers use the result without a check, so renaming a control in the window means
  // changing the names here.
  template <typename Widget>
  Widget* Control(const QString& name) const {
    return window_->findChild<Widget*>(name);
  }

  // The headings come first and the rows after them, the same order as the lines of the CSV
  // report. The view is taken by its base class, so the check does not depend on which kind of
  // item view the window uses.
  std::vector<QStringList> ReportShown() const {
    const auto* view = Control<QAbstractItemView>("Report");
    std::vector<QStringList> rows;
    QStringList headings;
    for (int column = 0; column < view->model()->columnCount(); ++column) {
      headings << view->model()->headerData(column, Qt::Horizontal).toString();
    }
    rows.push_back(headings);
    for (int row = 0; row < view->model()->rowCount(); ++row) {
      QStringList cells;
      for (int column = 0; column < view->model()->columnCount(); ++column) {
        cells << view->model()->index(row, column).data().toString();
      }
      rows.push_back(cells);
    }
    return rows;
  }

  void ExpectReportAsCommandLine(const QStringList& options) {
    // For the year 2025 the arguments become: report, the file, --year-end 31/03 --first-year
    // months --year 2025 --format csv. Options passed in must match what the window's controls are
    // set to at that moment.
    const auto expected = CommandLine(QStringList{"report", register_} + kRules + options +
                                      QStringList{"--format", "csv"});
    if (!expected) QSKIP("the command line is not built");
    QCOMPARE(ReportShown(), CsvLines(*expected));
  }

 private slots:
  void init() {
    QVERIFY(folder_.isValid());
    register_ = folder_.filePath("assets.csv");
    QVERIFY(WriteAll(register_, kRegister));
    messages_.clear();
    window_ = std::make_unique<RegisterWindow>();
    // The callbacks are set before Open, so a message from the first run is collected too. Discard
    // is the fixed answer about unsaved changes, so no dialog waits for a user.
    window_->SetMessageReport([this](QWidget&, const QString& message) { messages_ << message; });
    window_->SetChangesQuestion([](QWidget&) { return QMessageBox::Discard; });
    window_->show();
    CalculationRules rules;
    rules.yearEnd = YearEnd::LastDayOf(3);
    rules.firstYear = FirstYearConvention::Months;
    window_->Open(register_, rules, 2025);
    QVERIFY(WaitForRun());
    // The asset that fails is no message: it shows in its own row and in the failed line. A
    // message here would mean that the register as a whole was not read.
    QVERIFY(messages_.isEmpty());
  }

  // Qt Test calls this after a failed test as well, so no window or run is carried over into the
  // next test.
  void cleanup() { window_.reset(); }

  void namesItselfAndEveryControl() {
    QCOMPARE(window_->windowTitle(), QStringLiteral("assets.csv – Depreciation"));
    // The names are both the key that Control() searches by and the accessible name, so the loop
    // holds the two together.
    for (const QString name : {"Year end", "First year", "Year", "Group by", "Assets", "Schedule",
                               "Report", "Journal", "Journal format"}) {
      auto* control = Control<QWidget>(name);
      QVERIFY2(control != nullptr, qPrintable(name));
      QCOMPARE(control->accessibleName(), name);
    }
    QCOMPARE(Control<QComboBox>("Year end")->count(), 11);
    // These show that the rules passed to Open reach the controls, and not just the calculation.
    QCOMPARE(Control<QComboBox>("Year end")->currentText(), QStringLiteral("31/03"));
    QCOMPARE(Control<QComboBox>("First year")->currentText(), QStringLiteral("months"));
  }

  void showsTheAssetsWithTheCommandLinesFigures() {
    const AssetsModel& model = window_->Assets();
    QCOMPARE(model.rowCount(), 5);
    // The seven columns of the register come with three more for results; the tests read Charge,
    // NBV C/F and Problem by heading. The failed asset keeps its row, hence five rows.
    QCOMPARE(model.columnCount(), 7 + 3);
    QCOMPARE(Cell(0, "Asset"), QStringLiteral("Car"));
    QCOMPARE(Cell(4, "Value"), QStringLiteral("1,800.00"));  // the cell as read
    QCOMPARE(window_->FailedLine(), QStringLiteral("1 of 5 assets failed"));
    QVERIFY(Cell(3, "Problem").startsWith(register_ + ":5: asset \"Broken\""));
    QVERIFY(Cell(0, "Problem").isEmpty());
    const auto expected = CommandLine(QStringList{"register", register_, "--year", "2025"} +
                                      kRules + QStringList{"--format", "csv"});
    if (!expected) QSKIP("the command line is not built");
    const std::vector<QStringList> lines = CsvLines(*expected);
    int found = 0;
    for (std::size_t line = 1; line < lines.size() - 1; ++line) {  // the Total row last
      // Lines and rows are paired by asset name, not by position. In the command line's output,
      // cell 4 is compared with the charge and cell 6 with the net book value carried forward.
      for (int row = 0; row < model.rowCount(); ++row) {
        if (Cell(row, "Asset") != lines[line][0]) continue;
        QCOMPARE(Cell(row, "Charge"), lines[line][4]);
        QCOMPARE(Cell(row, "NBV C/F"), lines[line][6]);
        ++found;
      }
    }
    // Car, Van, Desk and Shelf must each be found once, while Broken has no line to match. Without
    // this count, a loop that matched nothing would pass.
    QCOMPARE(found, 4);
  }

  void showsTheSelectedSchedule() {
    window_->SelectAsset(0);
    // The selected asset is Car, and its cells are given to the command line as options for a
    // single asset. Both ways must lead to the same schedule.
    const auto expected = CommandLine(QStringList{"--date", "15/03/2023", "--value", "10000",
                                                  "--life", "5", "--residual", "1000"} +
                                      kRules + QStringList{"--format", "csv"});
    if (!expected) QSKIP("the command line is not built");
    const auto* schedule = Control<ScheduleListView>("Schedule");
    std::vector<QStringList> shown;
    for (int row = 0; row < schedule->model()->rowCount(); ++row) {
      QStringList cells;
      for (int column = 0; column < schedule->model()->columnCount(); ++column) {
        cells << schedule->model()->index(row, column).data().toString();
      }
      shown.push_back(cells);
    }
    std::vector<QStringList> lines = CsvLines(*expected);
    // The rows gathered from the view hold no headings, so the heading line is taken off the
    // expected side.
    lines.erase(lines.begin());
    QCOMPARE(shown, lines);
    // Each figure's working is its tooltip and its accessible description.
    const QModelIndex charge = schedule->model()->index(1, 3);
    QVERIFY(charge.data(Qt::ToolTipRole).toString().contains("="));
    QCOMPARE(charge.data(Qt::AccessibleDescriptionRole), charge.data(Qt::ToolTipRole));
  }

  void showsTheReportAndJournalOfTheOptionsChosen() {
    ExpectReportAsCommandLine({"--year", "2025"});
    QCOMPARE(ReportShown().back().front(), QStringLiteral("Total"));
    // The journal is worked out once its tab shows.
    QVERIFY(window_->JournalText().isEmpty());
    // Index 3 is the journal's tab. Showing it starts the run that fills the text, so the wait has
    // to come between the two. No journal format is chosen in this test, so the ledger format is
    // what the window starts with.
    Control<QTabWidget>("Tabs")->setCurrentIndex(3);
    QVERIFY(WaitForRun());
    const auto journal = CommandLine(QStringList{"journal", register_, "--year", "2025"} + kRules +
                                     QStringList{"--format", "ledger"});
    QCOMPARE(window_->JournalText().toUtf8(), *journal);

    // Setting a control starts a run without any further call. The changes build on each other:
    // 2026 stays set while the grouping, the year end and the detail are changed in turn.
    Control<QSpinBox>("Year")->setValue(2026);
    QVERIFY(WaitForRun());
    ExpectReportAsCommandLine({"--year", "2026"});

    Control<QComboBox>("Group by")->setCurrentText("Category");
    QVERIFY(WaitForRun());
    ExpectReportAsCommandLine({"--year", "2026", "--group-by", "Category"});

    Control<QComboBox>("Year end")->setCurrentText("30/06");
    QVERIFY(WaitForRun());
    // The arguments are written out in full because kRules would bring back the year end of 31/03.
    const auto expected =
        CommandLine({"report", register_, "--year-end", "30/06", "--first-year", "months", "--year",
                     "2026", "--group-by", "Category", "--format", "csv"});
    QCOMPARE(ReportShown(), CsvLines(*expected));

    Control<QCheckBox>("Detail")->setChecked(true);
    QVERIFY(WaitForRun());
    const auto detail =
        CommandLine({"report", register_, "--year-end", "30/06", "--first-year", "months", "--year",
                     "2026", "--group-by", "Category", "--detail", "--format", "csv"});
    QCOMPARE(ReportShown(), CsvLines(*detail));
  }

  void editsAValueAndUndoesIt() {
    // The column index counts from the register's first column: Asset is 0, Purchase Date 1 and
    // Value 2.
    const int value = 2;
    const QString before = Cell(0, "Charge");
    window_->EditCell(0, value, "20000");
    // The star is checked before the wait, so it must come from the edit itself and not from the
    // run that follows.
    QCOMPARE(window_->windowTitle(), QStringLiteral("*assets.csv – Depreciation"));
    QVERIFY(WaitForRun());
    QCOMPARE(Cell(0, "Value"), QStringLiteral("20000"));
    QVERIFY(Cell(0, "Charge") != before);
    // Undoing has to bring back the cell and also start a new run, so that the charge follows. The
    // star goes because the register is again as it was opened.
    window_->Undo().undo();
    QVERIFY(WaitForRun());
    QCOMPARE(Cell(0, "Value"), QStringLiteral("10000"));
    QCOMPARE(Cell(0, "Charge"), before);
    QCOMPARE(window_->windowTitle(), QStringLiteral("assets.csv – Depreciation"));
  }

  void savesAndReadsBack() {
    window_->EditCell(2, 0, "Oak desk");
    // The new asset goes right after the selected row. The saved text below shows it as six
    // commas, seven empty cells, directly under Oak desk.
    window_->SelectAsset(2);
    window_->AddAsset();
    QVERIFY(WaitForRun());
    const QString saved = folder_.filePath("saved.csv");
    QVERIFY(window_->SaveTo(saved));
    // Saving takes over the new file's name for the window and clears the star.
    QCOMPARE(window_->windowTitle(), QStringLiteral("saved.csv – Depreciation"));
    const QByteArray text = ReadAll(saved);
    QVERIFY(text.contains("Oak desk,10/10/2020,1200.50,10,,,Furniture\n,,,,,,\n"));
    QVERIFY(text.contains("\"1,800.00\""));
    CalculationRules rules;
    rules.yearEnd = YearEnd::LastDayOf(3);
    window_->Open(saved, rules, 2025);
    QVERIFY(WaitForRun());
    // Five assets and the empty one. A line of bare commas is read back as a record, so the added
    // row is not lost.
    QCOMPARE(window_->Assets().rowCount(), 6);
    QCOMPARE(Cell(2, "Asset"), QStringLiteral("Oak desk"));
  }

  void savesAWorkbookAsXlsxAndReadsItBack() {
    const QString workbook =
        QStringLiteral(DEPRECIATION_SOURCE_DIR "/tests/workbooks/libreoffice.ods");
    window_->Open(workbook, CalculationRules{}, 2025);
    QVERIFY(WaitForRun());
    QVERIFY(messages_.isEmpty());
    // The reference is used again after the second Open, so the window must keep the same model
    // object when it opens another file.
    const AssetsModel& model = window_->Assets();
    // Without any rows the comparison at the end would pass without checking anything.
    QVERIFY(model.rowCount() > 0);
    // The cells are copied out as text because opening the saved file replaces what the model
    // shows.
    std::vector<QStringList> before;
    for (int row = 0; row < model.rowCount(); ++row) {
      QStringList cells;
      for (int column = 0; column < model.columnCount(); ++column) {
        cells << model.CellText(row, column);
      }
      before.push_back(cells);
    }
    const QString saved = folder_.filePath("saved.xlsx");
    QVERIFY(window_->SaveTo(saved));
    QCOMPARE(window_->windowTitle(), QStringLiteral("saved.xlsx – Depreciation"));
    window_->Open(saved, CalculationRules{}, 2025);
    QVERIFY(WaitForRun());
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    std::vector<QStringList> after;
    for (int row = 0; row < model.rowCount(); ++row) {
      QStringList cells;
      for (int column = 0; column < model.columnCount(); ++column) {
        // The place in each message is the new file's.
        cells << model.CellText(row, column).replace(saved + ":Sheet1", workbook + ":Sheet1");
      }
      after.push_back(cells);
    }
    // The sizes are compared first, so the loop below can index both lists by the same row.
    QCOMPARE(after.size(), before.size());
    for (std::size_t row = 0; row < before.size(); ++row) {
      // The last column is left out on both sides; the other cells must come back as they were
      // shown before saving.
      QCOMPARE(after[row].mid(0, after[row].size() - 1),
               before[row].mid(0, before[row].size() - 1));
    }
  }

  void exportsAsTheCommandLineWrites() {
    // The window goes by the file's ending and the command line by --format, so the table format
    // is paired with a .txt file.
    for (const QString format : {"csv", "xlsx", "table"}) {
      const QString path = folder_.filePath("report." + (format == "table" ? "txt" : format));
      QVERIFY(window_->ExportReport(path));
      // The command line sets a workbook aside when an asset failed; its bytes are the same.
      const QString expected = folder_.filePath("expected." + format);
      const QString setAside = folder_.filePath("expected.incomplete.xlsx");
      const auto out =
          CommandLine(QStringList{"report", register_, "--year", "2025"} + kRules +
                      QStringList{"--format", format} +
                      (format == "xlsx" ? QStringList{"--output", expected} : QStringList{}));
      if (!out) QSKIP("the command line is not built");
      // A workbook goes to a file through --output, so it is read from there, while the two text
      // formats are taken from standard output.
      QCOMPARE(ReadAll(path), format == "xlsx" ? ReadAll(setAside) : *out);
    }
    // No year is passed here, since the export holds the assets' schedules and not one year's
    // figures.
    const QString schedules = folder_.filePath("schedules.csv");
    QVERIFY(window_->ExportRegisterSchedules(schedules));
    QCOMPARE(ReadAll(schedules), *CommandLine(QStringList{"register", register_} + kRules +
                                              QStringList{"--format", "csv"}));
    // The export takes the selected asset, so the selection has to come first. Car's cells are
    // again given to the command line as options.
    window_->SelectAsset(0);
    const QString schedule = folder_.filePath("car.csv");
    QVERIFY(window_->ExportSelectedSchedule(schedule));
    QCOMPARE(ReadAll(schedule), *CommandLine(QStringList{"--date", "15/03/2023", "--value", "10000",
                                                         "--life", "5", "--residual", "1000"} +
                                             kRules + QStringList{"--format", "csv"}));
    // The text is set without an editingFinished signal, and the export must still carry it, as
    // --currency EUR does for the command line. The .beancount ending picks the format.
    Control<QLineEdit>("Currency")->setText("EUR");
    const QString journal = folder_.filePath("journal.beancount");
    QVERIFY2(window_->ExportJournal(journal), qPrintable(messages_.join('\n')));
    QCOMPARE(ReadAll(journal),
             *CommandLine(QStringList{"journal", register_, "--year", "2025"} + kRules +
                          QStringList{"--format", "beancount", "--currency", "EUR"}));
  }

  void printsTheReportWithItsTotal() {
    window_->SelectAsset(0);
    const QString pdf = folder_.filePath("register.pdf");
    QVERIFY(window_->ExportPdf(pdf));
    // This check needs no other program, so it still counts where the text cannot be extracted and
    // the rest is skipped.
    QVERIFY(ReadAll(pdf).startsWith("%PDF"));
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    QProcess process;
    // The layout option keeps the page's arrangement in the text, and the dash sends it to
    // standard output, where it is read below.
    process.start(pdftotext, {"-layout", pdf, "-"});
    QVERIFY(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY(text.contains("Register: assets.csv"));
    QVERIFY(text.contains("Total"));
    // The number of pages is fixed by this test: with Car selected, this register prints on two.
    QVERIFY(text.contains("Page 1 of 2"));
    QVERIFY(text.contains("Page 2 of 2"));
  }

  void tellsAFailedReadAndShowsNoFigures() {
    const QString bad = folder_.filePath("bad.csv");
    // The file has no purchase date column, so the whole read fails instead of a single asset.
    // That gives one message, no rows and an empty failed line.
    QVERIFY(WriteAll(bad, "Asset,Value\nCar,100\n"));
    window_->Open(bad, CalculationRules{}, 2025);
    QVERIFY(WaitForRun());
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_.front().contains("bad.csv"), qPrintable(messages_.front()));
    QCOMPARE(window_->Assets().rowCount(), 0);
    QVERIFY(window_->FailedLine().isEmpty());

    window_->Open(folder_.filePath("missing.csv"), CalculationRules{}, 2025);
    QVERIFY(WaitForRun());
    // The count is 2 because the message about bad.csv is still in the list; the newest one is at
    // the back.
    QCOMPARE(messages_.size(), 2);
    QVERIFY(messages_.back().startsWith("cannot read " + folder_.filePath("missing.csv")));
  }

  void takesTheLifeOfARegisterWithoutALifeColumn() {
    const QString lifeless = folder_.filePath("lifeless.csv");
    QVERIFY(WriteAll(lifeless, "Asset,Purchase Date,Value\nCar,15/03/2003,10000\n"));
    window_->Open(lifeless, CalculationRules{}, 2004);
    QVERIFY(WaitForRun());
    QCOMPARE(messages_.size(), 1);
    // The file has neither a life column nor a life from the window, so the message names the
    // option that would give one.
    QVERIFY2(messages_.front().contains("--life YEARS"), qPrintable(messages_.front()));
    QCOMPARE(window_->Assets().rowCount(), 0);
    auto* life = Control<QLineEdit>("Life");
    // setText clears the modified flag, so the flag has to be set after it. Together with the
    // signal sent by hand, this stands for a user typing a life and leaving the field, which
    // starts the run.
    life->setText("5");
    life->setModified(true);
    QMetaObject::invokeMethod(life, "editingFinished");
    QVERIFY(WaitForRun());
    QCOMPARE(window_->Assets().rowCount(), 1);
    const auto expected =
        CommandLine({"register", lifeless, "--life", "5", "--year", "2004", "--format", "csv"});
    if (!expected) QSKIP("the command line is not built");
    QVERIFY2(expected->contains(Cell(0, "Charge").toUtf8()), qPrintable(Cell(0, "Charge")));
    // The life of 5 spreads 10000 into 2000 for a full year, and 2004 is a full year for an asset
    // bought in March 2003.
    QCOMPARE(Cell(0, "Charge"), QStringLiteral("2,000.00"));
    life->clear();
  }

  void cancelsARunAndShowsNothingOfIt() {
    window_->findChild<QSpinBox*>("Year")->setValue(2024);
    // The cancel comes before the event loop goes on, so the run started by the new year has had
    // no chance to show its figures.
    window_->Cancel();
    QVERIFY(WaitForRun());
    QVERIFY(window_->FailedLine().isEmpty());
    // The first run in init() had filled this cell. It is now empty, so figures for 2025 are not
    // left standing beside the year 2024.
    QVERIFY(Cell(0, "Charge").isEmpty());
  }

  void savesForm1sScheduleAsTheCommandLine() {
    Form1 form;
    Form1Actions actions(form, [](const QString&) {});
    // Just the date and the value are typed in. The command line is given a life of 5, so the form
    // must start with that life.
    form.findChild<QLineEdit*>("txtPurchaseDate")->setText("15/03/2003");
    form.findChild<QLineEdit*>("txtValue")->setText("10000");
    for (const QString format : {"csv", "xlsx"}) {
      const QString path = folder_.filePath("schedule." + format);
      QVERIFY(actions.SaveSchedule(path));
      const QString expected = folder_.filePath("expected-schedule." + format);
      const auto out =
          CommandLine(QStringList{"--date", "15/03/2003", "--value", "10000", "--life", "5",
                                  "--format", format} +
                      (format == "xlsx" ? QStringList{"--output", expected} : QStringList{}));
      if (!out) QSKIP("the command line is not built");
      // No asset can fail here, so the workbook is read from the path given to --output and not
      // from a name for incomplete output.
      QCOMPARE(ReadAll(path), format == "xlsx" ? ReadAll(expected) : *out);
    }
    // The schedule files above are saved without this click; the PDF is exported after the form
    // has calculated.
    form.cmdCalulate_Click();
    const QString pdf = folder_.filePath("schedule.pdf");
    QVERIFY(actions.ExportPdf(pdf));
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    QProcess process;
    process.start(pdftotext, {"-layout", pdf, "-"});
    QVERIFY(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(text.contains("10,000.00") && text.contains("Page 1 of 1"), qPrintable(text));
  }
};

}  // namespace depreciation

// Makes the application object that widgets need and runs the slots of the class. The class is
// declared in a source file, so its moc output has to be included below for Q_OBJECT to link.
QTEST_MAIN(depreciation::RegisterWindowTest)
#include "register_window_test.moc"
