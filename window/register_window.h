// SPDX-License-Identifier: GPL-3.0-or-later
// The register window: a whole register opened from a file, its assets with their figures for the
// year, the selected asset's schedule, the year's movement report and journal, under the rules
// and the year chosen; read and worked out off the interface thread, edited with undo, saved,
// exported and printed.
#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QUndoStack>

class QCheckBox;

#include <functional>
#include <memory>
#include <optional>

#include "register/register_columns.h"
#include "schedule/calculation_rules.h"
#include "window/assets_model.h"
#include "window/register_computation.h"
#include "window/table_printing.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace depreciation {

class ScheduleListView;

class RegisterWindow final : public QMainWindow {
  Q_OBJECT

 public:
  // Tells the user a message; by default in a message box.
  using MessageReport = std::function<void(QWidget& window, const QString& message)>;
  // Asks whether to save, discard or keep the changes; by default in a message box.
  using ChangesQuestion = std::function<QMessageBox::StandardButton(QWidget& window)>;

  explicit RegisterWindow(QWidget* parent = nullptr);
  ~RegisterWindow() override;

  // Opens the register at `path` under `rules`; the figures of `year`, or of the fiscal year of
  // today.
  void Open(const QString& path, const CalculationRules& rules, std::optional<int> year);

  void SetMessageReport(MessageReport report) { messageReport_ = std::move(report); }
  void SetChangesQuestion(ChangesQuestion question) { changesQuestion_ = std::move(question); }

  // Whether a run is under way.
  bool Running() const { return running_ || pending_.Any(); }
  bool Changed() const { return !undo_.isClean(); }
  const AssetsModel& Assets() const { return assets_; }
  QString FailedLine() const;
  QString JournalText() const;
  QUndoStack& Undo() { return undo_; }
  void SelectAsset(int row);
  // Puts `text` into an own cell of the register, as typing it does (and undone as that is).
  void EditCell(int row, int column, const QString& text);
  void AddAsset();
  void RemoveSelectedAsset();

  // Each false, with the message told, when it fails.
  bool SaveTo(const QString& path);
  bool ExportSelectedSchedule(const QString& path);
  bool ExportRegisterSchedules(const QString& path);
  bool ExportReport(const QString& path);
  bool ExportJournal(const QString& path);
  bool ExportPdf(const QString& path);

 public slots:
  void Cancel();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  QWidget* BuildControls();
  // What a run works out: the assets' figures, the report, the journal.
  struct Parts {
    bool figures = false;
    bool report = false;
    bool journal = false;
    bool Any() const { return figures || report || journal; }
    void Add(const Parts& other) {
      figures = figures || other.figures;
      report = report || other.report;
      journal = journal || other.journal;
    }
  };
  // The rules and the request for the options shown; a changed register goes with the request
  // as CSV.
  CalculationRules Rules() const;
  // The life the Life field gives every asset without one; none: the file's own.
  std::optional<std::string> GivenLife() const;
  RegisterRequest Request(const Parts& parts) const;
  void Start(const Parts& parts);
  // Works `parts` out again, once the events in hand are done; the journal only when it shows.
  void Recompute(const Parts& parts);
  void Recompute();
  void Refresh();
  bool JournalShown() const;
  void RunEnded(const std::shared_ptr<RegisterOutcome>& outcome, int generation);
  void ShowNoFigures(const Parts& parts);
  // The asset of the register table's row `row` as the register reads it, its fault if any.
  AssetRecord AssetAt(int row) const;
  void ShowSchedule();
  void UpdateTitle();
  void UpdateProgress();
  void Tell(const QString& message);
  // Whether the changes may go: saved, discarded, or not kept for another try.
  bool MayDiscardChanges();
  bool Save();
  void OpenAsked();
  void PrintAsked();
  template <typename Export>
  bool Exporting(const QString& path, Export&& exportTo);
  std::vector<PrintedTable> PrintedTables() const;
  QStringList PrintHeading() const;

  RegisterComputation computation_;
  QString path_;
  std::unique_ptr<RegisterTable> table_;
  std::unique_ptr<RegisterColumns> columns_;
  std::optional<char> separator_;
  RegisterFigures figures_;
  bool haveFigures_ = false;
  bool running_ = false;
  bool haveReport_ = false;
  bool haveJournal_ = false;
  Parts pending_;      // to work out once the events in hand are done
  Parts outstanding_;  // asked of the run under way and not handed on yet
  int generation_ = 0;

  AssetsModel assets_;
  TextTableModel report_;
  QUndoStack undo_;
  QTimer progressTimer_;

  QComboBox* yearEnd_ = nullptr;
  QComboBox* firstYear_ = nullptr;
  QSpinBox* year_ = nullptr;
  QComboBox* groupBy_ = nullptr;
  QCheckBox* detail_ = nullptr;
  QLineEdit* life_ = nullptr;
  QComboBox* journalFormat_ = nullptr;
  QLineEdit* currency_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QTableView* assetsView_ = nullptr;
  QLabel* failedLine_ = nullptr;
  ScheduleListView* scheduleView_ = nullptr;
  QLabel* scheduleProblem_ = nullptr;
  QTableView* reportView_ = nullptr;
  QPlainTextEdit* journal_ = nullptr;
  QLabel* status_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool settingControls_ = false;
  bool exporting_ = false;

  MessageReport messageReport_;
  ChangesQuestion changesQuestion_;
};

}  // namespace depreciation
