// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/register_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QUndoCommand>
#include <QVBoxLayout>

#include <exception>
#include <new>

#include "io/io_errors.h"
#include "register/register_batch.h"
#include "schedule/calculate_schedule.h"
#include "schedule/calendar_date.h"
#include "schedule/errors.h"
#include "schedule/int16_conversions.h"
#include "schedule/memory_list.h"
#include "window/form1_texts.h"
#include "window/register_options.h"
#include "window/register_texts.h"
#include "window/schedule_list_view.h"

namespace depreciation {
namespace {

// Shows one register in a tabbed window and keeps its figures in step with the options and the
// user's edits. A change goes to Recompute, which blanks the parts it makes stale and gathers them
// in pending_; back in the event loop, Start makes one request of them, and the outcomes return
// queued to RunEnded, which fills the views. The table read stays in table_ and is edited there
// through undo commands. The selected asset's schedule is worked out directly, without a run.
// assets_ is given plain pointers into table_ and figures_, so it lets go of them before they are
// emptied.
constexpr int kProgressSteps = 1000;
// The Journal page's place among the constructor's addTab calls, counted from 0. JournalShown
// compares the current tab with it, so a page added before the journal changes this number.
constexpr int kJournalTab = 3;
constexpr int kProgressMilliseconds = 100;
// Every month end but February's, on which a fiscal year may end.
constexpr std::array<unsigned, 11> kYearEndMonths{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// The order must follow the values of FirstYearConvention, because Open and Rules cast between the
// enum and the index in this list.
const QStringList kConventions{"days", "months", "half", "full"};
// Kept as the first item of the group list: Request asks for a grouping only when the index is
// above 0.
const QString kNoGroup = QStringLiteral("None");

void ShowMessageBox(QWidget& window, const QString& message) {
  QMessageBox::warning(&window, kWindowCaption, message);
}

QMessageBox::StandardButton AskAboutChanges(QWidget& window) {
  return QMessageBox::question(
      &window, kWindowCaption, QStringLiteral("The register has changes that are not saved."),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
}

// A change of the register, made and undone through the window.
class RegisterChange final : public QUndoCommand {
 public:
  // QUndoStack::push calls redo at once, so whoever pushes a change must not also apply it. Both
  // functions run long after the pushing method has returned and must hold their values by copy.
  RegisterChange(const QString& text, std::function<void()> redo, std::function<void()> undo)
      : QUndoCommand(text), redo_(std::move(redo)), undo_(std::move(undo)) {}
  void redo() override { redo_(); }
  void undo() override { undo_(); }

 private:
  std::function<void()> redo_;
  std::function<void()> undo_;
};

// Each column as wide as its heading and its texts in the first rows: the view's own fitting asks
// every row of a large register for its size.
void FitColumns(QTableView& view) {
  constexpr int kRowsMeasured = 200;
  constexpr int kMostWidth = 400;
  const QAbstractItemModel& model = *view.model();
  const QFontMetrics metrics = view.fontMetrics();
  const int padding = metrics.averageCharWidth() * 3;
  // The widest text measured plus three average characters, up to the cap. With characters of 7
  // pixels, a heading of 60 and a widest cell of 90 give 90 + 21 = 111; a cell of 900 gives 400.
  for (int column = 0; column < model.columnCount(); ++column) {
    int width =
        metrics.horizontalAdvance(model.headerData(column, Qt::Horizontal).toString()) + padding;
    for (int row = 0; row < std::min(model.rowCount(), kRowsMeasured); ++row) {
      width = std::max(
          width, metrics.horizontalAdvance(model.index(row, column).data().toString()) + padding);
    }
    view.setColumnWidth(column, std::min(width, kMostWidth));
  }
}

template <typename Widget>
Widget* Named(Widget* widget, const QString& name) {
  widget->setObjectName(name);
  widget->setAccessibleName(name);
  return widget;
}

// A line of text: read out as its text, what it is in its description.
QLabel* TextLine(QWidget* parent, const QString& name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setAccessibleDescription(name);
  return label;
}

}  // namespace

// The controls are built and filled before their signals are connected, so filling them asks for
// no run. The two functions set here are the default boxes, which Tell and MayDiscardChanges call
// through the members.
RegisterWindow::RegisterWindow(QWidget* parent)
    : QMainWindow(parent), messageReport_(ShowMessageBox), changesQuestion_(AskAboutChanges) {
  setObjectName("RegisterWindow");
  // Closing hides the window but does not delete it; that is left to its owner.
  setAttribute(Qt::WA_DeleteOnClose, false);
  BuildMenus();
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(BuildControls());
  tabs_ = Named(new QTabWidget(central), "Tabs");

  auto* assetsPage = new QWidget(tabs_);
  auto* assetsLayout = new QVBoxLayout(assetsPage);
  assetsView_ = Named(new QTableView(assetsPage), "Assets");
  assetsView_->setModel(&assets_);
  assetsView_->setSelectionBehavior(QAbstractItemView::SelectRows);
  assetsView_->setSelectionMode(QAbstractItemView::SingleSelection);
  // One fixed height for the rows spares the view from measuring each row of a large register.
  assetsView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  assetsView_->verticalHeader()->setDefaultSectionSize(assetsView_->fontMetrics().height() + 6);
  assetsView_->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
  failedLine_ = TextLine(assetsPage, "Failed assets");
  assetsLayout->addWidget(assetsView_);
  assetsLayout->addWidget(failedLine_);
  tabs_->addTab(assetsPage, "Assets");

  auto* schedulePage = new QWidget(tabs_);
  auto* scheduleLayout = new QVBoxLayout(schedulePage);
  scheduleView_ = new ScheduleListView(schedulePage);
  scheduleView_->setObjectName("Schedule");
  scheduleView_->setAccessibleName("Schedule");
  scheduleProblem_ = TextLine(schedulePage, "Schedule problem");
  scheduleProblem_->setWordWrap(true);
  scheduleLayout->addWidget(scheduleView_);
  scheduleLayout->addWidget(scheduleProblem_);
  tabs_->addTab(schedulePage, "Schedule");

  reportView_ = Named(new QTableView(tabs_), "Report");
  reportView_->setModel(&report_);
  reportView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabs_->addTab(reportView_, "Report");

  auto* journalPage = new QWidget(tabs_);
  auto* journalLayout = new QVBoxLayout(journalPage);
  auto* formatLine = new QHBoxLayout;
  auto* formatLabel = new QLabel("Journal format", journalPage);
  journalFormat_ = Named(new QComboBox(journalPage), "Journal format");
  journalFormat_->addItems({"ledger", "beancount", "CSV"});
  formatLabel->setBuddy(journalFormat_);
  formatLine->addWidget(formatLabel);
  formatLine->addWidget(journalFormat_);
  auto* currencyLabel = new QLabel("Currency", journalPage);
  currency_ = Named(new QLineEdit(journalPage), "Currency");
  currencyLabel->setBuddy(currency_);
  formatLine->addWidget(currencyLabel);
  formatLine->addWidget(currency_);
  formatLine->addStretch();
  journal_ = Named(new QPlainTextEdit(journalPage), "Journal");
  journal_->setReadOnly(true);
  journal_->setLineWrapMode(QPlainTextEdit::NoWrap);
  journal_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  journalLayout->addLayout(formatLine);
  journalLayout->addWidget(journal_);
  tabs_->addTab(journalPage, "Journal");
  layout->addWidget(tabs_);
  setCentralWidget(central);

  status_ = TextLine(this, "Status");
  progress_ = Named(new QProgressBar(this), "Progress");
  progress_->setRange(0, kProgressSteps);
  progress_->setVisible(false);
  cancel_ = Named(new QPushButton("Cancel", this), "Cancel");
  // Escape works only while the button is visible, which is from Start until the run's last
  // outcome.
  cancel_->setShortcut(Qt::Key_Escape);
  cancel_->setVisible(false);
  statusBar()->addWidget(status_, 1);
  statusBar()->addPermanentWidget(progress_);
  statusBar()->addPermanentWidget(cancel_);
  connect(cancel_, &QPushButton::clicked, this, &RegisterWindow::Cancel);
  progressTimer_.setInterval(kProgressMilliseconds);
  connect(&progressTimer_, &QTimer::timeout, this, &RegisterWindow::UpdateProgress);

  // The model asks for an edit instead of making it, so that EditCell can put it on the undo
  // stack.
  connect(&assets_, &AssetsModel::EditAsked, this,
          [this](int row, int column, const QString& text) { EditCell(row, column, text); });
  // This must come after setModel, which gives the view the selection model connected here.
  connect(assetsView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { ShowSchedule(); });
  connect(&undo_, &QUndoStack::cleanChanged, this, [this] { UpdateTitle(); });
  for (QComboBox* box : {yearEnd_, firstYear_}) {
    connect(box, &QComboBox::currentIndexChanged, this, [this] { Recompute(); });
  }
  connect(year_, &QSpinBox::valueChanged, this, [this] { Recompute(); });
  // Grouping and detail touch the report alone, so the figures and the journal stay as they are.
  connect(groupBy_, &QComboBox::currentIndexChanged, this, [this] {
    Recompute({false, true, false});
  });
  connect(detail_, &QCheckBox::toggled, this, [this] { Recompute({false, true, false}); });
  connect(life_, &QLineEdit::editingFinished, this, [this] {
    // editingFinished also comes when the field merely loses the focus. The modified flag, set by
    // typing, keeps that from starting a run when the text is the same.
    if (life_->isModified()) Recompute();
    life_->setModified(false);
  });
  const auto journalChanged = [this] { Recompute({false, false, JournalShown()}); };
  connect(journalFormat_, &QComboBox::currentIndexChanged, this, journalChanged);
  connect(currency_, &QLineEdit::editingFinished, this, journalChanged);
  // The journal, a long text for a large register, is worked out once it is looked at.
  connect(tabs_, &QTabWidget::currentChanged, this, [this] {
    // Nothing is asked for if the journal is already there or the run under way still owes it;
    // otherwise switching back and forth between tabs would start the work over.
    if (JournalShown() && !haveJournal_ && !outstanding_.journal) Recompute({false, false, true});
  });
  UpdateTitle();
  resize(960, 640);
}

RegisterWindow::~RegisterWindow() {
  // The run's callback holds `this`, so the run is told to stop and then waited for before the
  // members it reaches are destroyed.
  computation_.Cancel();
  computation_.Wait();
}

void RegisterWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->addAction("&Open…", QKeySequence::Open, this, [this] { OpenAsked(); });
  file->addAction("&Save", QKeySequence::Save, this, [this] { Save(); });
  QMenu* exports = file->addMenu("&Export");
  // Asks for a path and hands it to the export method given as a member pointer; a dismissed
  // dialog gives an empty path and nothing is exported. The actions below capture this lambda by
  // copy, because it is gone once BuildMenus returns.
  const auto askExport = [this](const QString& title, const QString& filters, auto exportTo) {
    const QString path = QFileDialog::getSaveFileName(this, title, QString(), filters);
    if (!path.isEmpty()) (this->*exportTo)(path);
  };
  const QString rowFilters = "CSV (*.csv);;Workbook (*.xlsx);;Table (*.txt)";
  exports->addAction("Schedule of the selected asset…", this, [=] {
    askExport("Export the schedule", rowFilters, &RegisterWindow::ExportSelectedSchedule);
  });
  exports->addAction("Register schedules…", this, [=] {
    askExport("Export the register's schedules", rowFilters,
              &RegisterWindow::ExportRegisterSchedules);
  });
  exports->addAction("Report…", this, [=] {
    askExport("Export the report", rowFilters, &RegisterWindow::ExportReport);
  });
  exports->addAction("Journal…", this, [=] {
    askExport("Export the journal", "Ledger (*.ledger);;Beancount (*.beancount);;CSV (*.csv)",
              &RegisterWindow::ExportJournal);
  });
  file->addAction("&Print…", QKeySequence::Print, this, [this] { PrintAsked(); });
  file->addAction("Export P&DF…", this,
                  [=] { askExport("Export PDF", "PDF (*.pdf)", &RegisterWindow::ExportPdf); });
  file->addAction("Work out &again", QKeySequence::Refresh, this, [this] { Refresh(); });
  file->addSeparator();
  file->addAction("&Close", QKeySequence::Close, this, &QWidget::close);

  QMenu* edit = menuBar()->addMenu("&Edit");
  QAction* undo = undo_.createUndoAction(this, "&Undo");
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = undo_.createRedoAction(this, "&Redo");
  // Ctrl+Shift+Z works beside the platform's own redo keys, whichever those are.
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence::Redo});
  edit->addAction(undo);
  edit->addAction(redo);
  edit->addSeparator();
  edit->addAction("&Add asset", QKeySequence(Qt::CTRL | Qt::Key_Insert), this,
                  [this] { AddAsset(); });
  edit->addAction("&Remove asset", QKeySequence(Qt::CTRL | Qt::Key_Delete), this,
                  [this] { RemoveSelectedAsset(); });
}

QWidget* RegisterWindow::BuildControls() {
  auto* controls = new QWidget(this);
  auto* line = new QHBoxLayout(controls);
  line->setContentsMargins(0, 0, 0, 0);
  const auto labelled = [&](const QString& name, QWidget* control) {
    auto* label = new QLabel(name, controls);
    label->setBuddy(control);
    line->addWidget(label);
    line->addWidget(control);
  };
  yearEnd_ = Named(new QComboBox(controls), "Year end");
  for (const unsigned month : kYearEndMonths) {
    // The month travels as the item's data, and Rules reads it from there, so the text shown can
    // change without touching the rules.
    yearEnd_->addItem(TextOf(YearEndText(YearEnd::LastDayOf(month))), month);
  }
  // December, the last of the months, is the year end until Open sets another.
  yearEnd_->setCurrentIndex(static_cast<int>(kYearEndMonths.size()) - 1);
  labelled("Year end", yearEnd_);
  firstYear_ = Named(new QComboBox(controls), "First year");
  firstYear_->addItems(kConventions);
  labelled("First year", firstYear_);
  year_ = Named(new QSpinBox(controls), "Year");
  // The range comes before the value: a spin box starts with a maximum of 99 and would cut the
  // current year down to it.
  year_->setRange(kFirstYear, kLastYear);
  year_->setValue(QDate::currentDate().year());
  labelled("Year", year_);
  groupBy_ = Named(new QComboBox(controls), "Group by");
  groupBy_->addItem(kNoGroup);
  labelled("Group by", groupBy_);
  life_ = Named(new QLineEdit(controls), "Life");
  life_->setPlaceholderText("the file's");
  life_->setToolTip(
      "The life in years (or none) of every asset whose Life cell is empty, and of every asset "
      "when the file has no Life column");
  labelled("Life", life_);
  detail_ = Named(new QCheckBox("Detail", controls), "Detail");
  detail_->setToolTip("The report's row of each asset too, before its group's");
  line->addWidget(detail_);
  line->addStretch();
  return controls;
}

// Puts the window back to an unread register at `path` and asks for a run. The old table, its undo
// steps and its figures all go first, so nothing of the earlier file is shown beside the new name.
void RegisterWindow::Open(const QString& path, const CalculationRules& rules,
                          std::optional<int> year) {
  computation_.Cancel();
  // Setting the controls emits their change signals. While this flag is up, Recompute ignores
  // them, and the one call at the end covers them all.
  settingControls_ = true;
  const auto month = std::find(kYearEndMonths.begin(), kYearEndMonths.end(), rules.yearEnd.Month());
  yearEnd_->setCurrentIndex(static_cast<int>(month - kYearEndMonths.begin()));
  firstYear_->setCurrentIndex(static_cast<int>(rules.firstYear));
  const QDate today = QDate::currentDate();
  // Without a year given, the fiscal year that holds today is taken: on 15 August 2024 with a year
  // end of 30/6 that is 2025.
  year_->setValue(year.value_or(FiscalYearOf(today.year(), static_cast<unsigned>(today.month()),
                                             static_cast<unsigned>(today.day()), rules.yearEnd)));
  // The groups are the earlier file's headings and may not exist in this one.
  groupBy_->setCurrentIndex(0);
  settingControls_ = false;
  path_ = path;
  pending_ = {};
  outstanding_ = {};
  // The undo steps name rows and columns of the table dropped below, so they cannot outlive it.
  undo_.clear();
  // The model lets go of its pointer before the table is destroyed. Refresh keeps the same order.
  assets_.SetTable(nullptr);
  table_.reset();
  columns_.reset();
  ShowNoFigures({true, true, true});
  UpdateTitle();
  Recompute({true, true, JournalShown()});
}

bool RegisterWindow::JournalShown() const { return tabs_->currentIndex() == kJournalTab; }

CalculationRules RegisterWindow::Rules() const {
  CalculationRules rules;
  rules.yearEnd = YearEnd::LastDayOf(yearEnd_->currentData().toUInt());
  rules.firstYear = static_cast<FirstYearConvention>(firstYear_->currentIndex());
  return rules;
}

std::optional<std::string> RegisterWindow::GivenLife() const {
  // Blanks count as nothing typed, which leaves the life to the file.
  const QString life = life_->text().trimmed();
  if (life.isEmpty()) return std::nullopt;
  return life.toStdString();
}

// Takes a copy of the options as they stand now, so controls changed later do not affect a run
// already started.
RegisterRequest RegisterWindow::Request(const Parts& parts) const {
  RegisterRequest request;
  request.path = path_.toStdString();
  request.readCells = !table_;
  // Without a table the figures are asked for whatever the parts say. A change of grouping made
  // before the file is read, {false, true, false}, thus still brings the table and its figures
  // along with the report.
  request.figures = parts.figures || !table_;
  request.report = parts.report;
  request.journal = parts.journal;
  request.rules = Rules();
  request.year = year_->value();
  if (groupBy_->currentIndex() > 0) request.groupBy = groupBy_->currentText().toStdString();
  request.detail = detail_->isChecked();
  request.life = GivenLife();
  // The formats stand in the order of the items added to journalFormat_ in the constructor.
  request.journalFormat = std::array{JournalFormat::Ledger, JournalFormat::Beancount,
                                     JournalFormat::Csv}[journalFormat_->currentIndex()];
  request.currency = currency_->text().trimmed().toStdString();
  if (table_ && Changed()) {
    // An edited register goes along as text of its own. The run thus holds a snapshot that further
    // edits in the window cannot alter, written with the file's separator or a comma if none is
    // known.
    request.edited = std::make_shared<const std::string>(table_->Csv(separator_.value_or(',')));
  }
  return request;
}

void RegisterWindow::Start(const Parts& parts) {
  // The number is captured by value in the callback. Once the next Start raises generation_,
  // outcomes still queued from this run no longer match and RunEnded drops them.
  const int generation = ++generation_;
  running_ = true;
  // What the run owes; RunEnded strikes out a part when it arrives, and Recompute carries over
  // what is left if another run takes over.
  outstanding_ = parts;
  status_->setText(!table_ ? QStringLiteral("Reading %1…").arg(QFileInfo(path_).fileName())
                           : QStringLiteral("Working out…"));
  progress_->setValue(0);
  progress_->setVisible(true);
  cancel_->setVisible(true);
  progressTimer_.start();
  computation_.Start(Request(parts), [this,
                                      generation](const std::shared_ptr<RegisterOutcome>& outcome) {
    // Queued, so that RunEnded works in the window's own thread and event loop, wherever the
    // callback was called from.
    QMetaObject::invokeMethod(
        this, [this, outcome, generation] { RunEnded(outcome, generation); }, Qt::QueuedConnection);
  });
}

// Blanks the given parts now and has them worked out on the next turn of the event loop. It does
// nothing while the window sets its own controls or before a file is open.
void RegisterWindow::Recompute(const Parts& parts) {
  if (settingControls_ || path_.isEmpty()) return;
  // What is shown of the parts goes at once: nothing shows that does not match the options.
  ShowNoFigures(parts);
  // Parts already pending mean that a timer is set. A new year followed at once by a new grouping
  // adds to the same set, and a single run does both.
  const bool scheduled = pending_.Any();
  pending_.Add(parts);
  if (scheduled) return;
  // After the change is done and counted, and once for several changes at once.
  QTimer::singleShot(0, this, [this] {
    // The parts may be gone by now: Cancel drops them, and after Open an earlier timer may have
    // taken them already.
    if (!pending_.Any()) return;
    Parts parts = pending_;
    pending_ = {};
    // The parts the run under way has not handed on yet are worked out again with these.
    if (running_) parts.Add(outstanding_);
    Start(parts);
  });
}

void RegisterWindow::Recompute() { Recompute({true, true, JournalShown()}); }

// With unsaved changes the table is kept, so they are not lost, and the figures are worked out
// from it. Without changes the table is dropped, which makes Request ask for the cells again.
void RegisterWindow::Refresh() {
  if (path_.isEmpty()) return;
  if (!Changed()) {
    // The file is read again: it may have changed on disk.
    assets_.SetTable(nullptr);
    table_.reset();
    columns_.reset();
  }
  Recompute();
}

void RegisterWindow::Cancel() {
  // Parts that are waiting for their timer have no run to report the cancelling, so it is said
  // here. If a run is under way, its own outcome sets the status.
  if (pending_.Any()) {
    pending_ = {};
    if (!running_) status_->setText(QStringLiteral("Cancelled: the figures are not worked out"));
  }
  computation_.Cancel();
}

void RegisterWindow::UpdateProgress() {
  const double done = computation_.Progress();
  // A negative progress means that the share done is not known; a range of 0 to 0 makes the bar
  // show plain activity. Otherwise 0.25 becomes step 250 of 1000.
  if (done < 0) {
    progress_->setRange(0, 0);
  } else {
    progress_->setRange(0, kProgressSteps);
    progress_->setValue(static_cast<int>(done * kProgressSteps));
  }
}

// Empties what is shown of the given parts and marks them as missing. The schedule is left alone;
// ShowSchedule renews it when figures arrive.
void RegisterWindow::ShowNoFigures(const Parts& parts) {
  if (parts.figures) {
    haveFigures_ = false;
    // First the model lets go of the figures, then they are emptied, since it was given pointers
    // to them.
    assets_.ClearFigures();
    figures_.charges.clear();
    figures_.carriedForward.clear();
    figures_.problems.clear();
    figures_.summary = {};
    failedLine_->clear();
  }
  if (parts.report) {
    haveReport_ = false;
    report_.SetRows({});
  }
  if (parts.journal) {
    haveJournal_ = false;
    journal_->clear();
  }
}

// Takes in one outcome of a run. A run may hand on several, each with some of the parts, so every
// part is checked for by itself and the progress goes away only with the last.
void RegisterWindow::RunEnded(const std::shared_ptr<RegisterOutcome>& outcome, int generation) {
  if (generation != generation_) return;  // a later run took its place
  if (outcome->last) {
    running_ = false;
    outstanding_ = {};
    progressTimer_.stop();
    progress_->setVisible(false);
    cancel_->setVisible(false);
  }
  switch (outcome->state) {
    case RegisterOutcome::State::Cancelled:
      // Parts that the same run had already handed on are cleared as well, so a cancelled or
      // failed run leaves no partial result on show.
      ShowNoFigures({true, true, true});
      status_->setText(table_ ? QStringLiteral("Cancelled: the figures are not worked out")
                              : QStringLiteral("Cancelled: the register is not read"));
      return;
    case RegisterOutcome::State::Failed:
      ShowNoFigures({true, true, true});
      status_->setText(QStringLiteral("Failed"));
      Tell(TextOf(outcome->message));
      return;
    case RegisterOutcome::State::Complete:
      break;
  }
  RegisterFigures& figures = outcome->figures;
  // A table comes with a run that was asked to read the cells. It is set up before the figures
  // below, whose display and schedule need it.
  if (figures.table) {
    table_ = std::move(figures.table);
    separator_ = figures.separator;
    CsvRecord headings;
    headings.fields = table_->Headings();
    // The columns as the run found them: with the Life the window gives where the file has none.
    ExtraColumns extra;
    extra.life = GivenLife();
    columns_ = std::make_unique<RegisterColumns>(headings, figures.place, RegisterDialect{}, extra);
    // Refilling the list changes its index several times, and each change would otherwise ask for
    // a new report.
    settingControls_ = true;
    const QString group = groupBy_->currentText();
    groupBy_->clear();
    groupBy_->addItem(kNoGroup);
    for (const std::string& heading : table_->Headings()) groupBy_->addItem(TextOf(heading));
    // The chosen group is kept if the file has a heading of that name. If not, findText gives -1
    // and the choice falls back to index 0, no group.
    groupBy_->setCurrentIndex(std::max(0, groupBy_->findText(group)));
    settingControls_ = false;
    assets_.SetTable(table_.get());
    FitColumns(*assetsView_);
  }
  if (outcome->hasFigures) {
    // Struck out at once, so a change made while the report is still being worked out does not
    // repeat the figures unless it needs them.
    outstanding_.figures = false;
    figures_.charges = std::move(figures.charges);
    figures_.carriedForward = std::move(figures.carriedForward);
    figures_.problems = std::move(figures.problems);
    figures_.summary = figures.summary;
    haveFigures_ = true;
    // The pointers are to the window's own figures_, not to the outcome, which is gone after this
    // call.
    assets_.SetFigures(&figures_.charges, &figures_.carriedForward, &figures_.problems);
    failedLine_->setText(FailedLine());
    // A register just opened has no current row; the first is chosen so that the Schedule tab has
    // an asset to show.
    if (!assetsView_->currentIndex().isValid() && assets_.rowCount() > 0) SelectAsset(0);
    // Called even if the row is the same as before, because new options change its schedule
    // without any change of selection.
    ShowSchedule();
    status_->setText(figures.messages.empty()
                         ? QStringLiteral("%1 assets").arg(CountText(figures_.summary.assets))
                         : TextOf(figures.messages).trimmed());
  }
  if (outcome->hasReport) {
    outstanding_.report = false;
    haveReport_ = true;
    report_.SetRows(std::move(figures.report));
    reportView_->resizeColumnsToContents();
  }
  if (outcome->hasJournal) {
    outstanding_.journal = false;
    haveJournal_ = true;
    journal_->setPlainText(TextOf(figures.journal));
  }
}

QString RegisterWindow::FailedLine() const {
  // Before figures exist there is no count to give. Later it reads, for example, "3 of 1,204
  // assets failed".
  if (!haveFigures_) return {};
  return QStringLiteral("%1 of %2 assets failed")
      .arg(CountText(figures_.summary.failed), CountText(figures_.summary.assets));
}

QString RegisterWindow::JournalText() const { return journal_->toPlainText(); }

// Moving the current row also brings up its schedule, through the connection to currentRowChanged.
void RegisterWindow::SelectAsset(int row) { assetsView_->setCurrentIndex(assets_.index(row, 0)); }

// Builds the asset from the cells as they stand, edits included. table_ and columns_ must be set
// and the row must exist, which ShowSchedule checks first.
AssetRecord RegisterWindow::AssetAt(int row) const {
  CsvRecord record;
  record.fields = table_->RowCells(row);
  record.line = table_->Line(row);
  AssetRecord asset;
  columns_->Extract(record, asset);
  return asset;
}

// Works out the current asset's schedule straight into the view's model. Either the rows or the
// problem line tells the result, and both are emptied first so that nothing stays from the asset
// shown before.
void RegisterWindow::ShowSchedule() {
  ScheduleModel& rows = scheduleView_->Rows();
  // Without a current asset the row is -1, which ends the method below with an empty schedule.
  const int row = assetsView_->currentIndex().row();
  scheduleProblem_->clear();
  // It lives until the method returns, by whichever way, so the clearing and the filling both fall
  // within it.
  const ScheduleModel::Run run(rows);
  rows.Clear();
  if (!table_ || !columns_ || row < 0 || row >= table_->RowCount()) return;
  const AssetRecord asset = AssetAt(row);
  if (asset.fault) {
    scheduleProblem_->setText(TextOf(*asset.fault));
    return;
  }
  CalculationRules rules = Rules();
  // Set for this one asset alone; the rules that Request passes to a register run come without it.
  rules.recordWorkings = true;
  try {
    // The same schedule as the register's own run works out for the asset.
    CalculateAssetSchedule(asset, rows, rules);
  } catch (const ScheduleError& error) {
    scheduleProblem_->setText(TextOf(std::string(KindName(error.Kind())) + ": " + error.what()));
  }
}

void RegisterWindow::EditCell(int row, int column, const QString& text) {
  if (!table_) return;
  // Copied, because Cell gives a view into the table that the edit itself would leave dangling.
  const std::string before(table_->Cell(row, column));
  const std::string after = text.toStdString();
  // Redo and undo share this step and differ only in the text. The table is changed before the
  // model announces it, so the view reads the new cell.
  const auto set = [this, row, column](const std::string& cell) {
    table_->SetCell(row, column, cell);
    assets_.CellChanged(row, column);
    Recompute();
  };
  // Both lambdas copy `set` and their text, as the locals end with this call while the command
  // stays on the stack.
  undo_.push(new RegisterChange(
      QStringLiteral("Edit %1").arg(
          TextOf(table_->Headings().at(static_cast<std::size_t>(column)))),
      [=] { set(after); }, [=] { set(before); }));
}

void RegisterWindow::AddAsset() {
  if (!table_) return;
  // The new asset goes below the current one: with row 4 current it becomes row 5. With none
  // current it goes to the end.
  const int row = assetsView_->currentIndex().isValid() ? assetsView_->currentIndex().row() + 1
                                                        : table_->RowCount();
  const std::vector<std::string> cells(table_->Headings().size());
  // The row number stays right however far the user steps back, because the stack undoes and
  // redoes in strict order and the table is then as it was when the command was made.
  undo_.push(new RegisterChange(
      "Add asset",
      [=, this] {
        table_->InsertRow(row, cells);
        // The model learns of the new row before SelectAsset, which needs an index for it.
        assets_.TableReset();
        SelectAsset(row);
        Recompute();
      },
      [=, this] {
        table_->RemoveRow(row);
        assets_.TableReset();
        Recompute();
      }));
}

void RegisterWindow::RemoveSelectedAsset() {
  if (!table_ || !assetsView_->currentIndex().isValid()) return;
  const int row = assetsView_->currentIndex().row();
  // Kept before the push, which removes the row at once; undo puts these cells back, with any
  // edits made to them.
  const std::vector<std::string> cells = table_->RowCells(row);
  undo_.push(new RegisterChange(
      "Remove asset",
      [=, this] {
        table_->RemoveRow(row);
        assets_.TableReset();
        Recompute();
      },
      [=, this] {
        table_->InsertRow(row, cells);
        assets_.TableReset();
        SelectAsset(row);
        Recompute();
      }));
}

// Marks unsaved changes with a leading `*`. The undo stack's clean signal calls it, and Open does
// too, since clearing a stack that is already clean gives no signal.
void RegisterWindow::UpdateTitle() {
  const QString name = path_.isEmpty() ? kWindowCaption : QFileInfo(path_).fileName();
  setWindowTitle((Changed() ? "*" : "") + name + QStringLiteral(" – ") + kWindowCaption);
}

void RegisterWindow::Tell(const QString& message) { messageReport_(*this, message); }

// True if the register may be replaced or closed. Choosing to save counts only if Save succeeds,
// so a failed save keeps the window and its changes.
bool RegisterWindow::MayDiscardChanges() {
  if (!Changed()) return true;
  switch (changesQuestion_(*this)) {
    case QMessageBox::Save:
      return Save();
    case QMessageBox::Discard:
      return true;
    default:
      return false;
  }
}

void RegisterWindow::closeEvent(QCloseEvent* event) {
  // An export under way holds the window until it ends.
  if (exporting_ || !MayDiscardChanges()) {
    event->ignore();
    return;
  }
  // Reached only once the closing is certain; a refused close leaves the run going.
  computation_.Cancel();
  event->accept();
}

void RegisterWindow::OpenAsked() {
  // Asked before the file dialog, so a user who wants to keep the changes does not pick a file in
  // vain.
  if (!MayDiscardChanges()) return;
  const QString path =
      QFileDialog::getOpenFileName(this, "Open a register", QFileInfo(path_).path(),
                                   "Registers (*.csv *.xlsx *.ods);;All files (*)");
  if (path.isEmpty()) return;
  // The year end, convention and year now chosen carry over to the new file. As the year is given,
  // Open does not fall back on today's fiscal year.
  Open(path, Rules(), year_->value());
}

}  // namespace depreciation
