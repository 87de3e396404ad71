// SPDX-License-Identifier: GPL-3.0-or-later
// The register window's ways out: saving the register, exports and printing.
#include "window/register_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTableView>

#include <algorithm>
#include <exception>
#include <iterator>
#include <new>
#include <system_error>
#include <thread>

#include "rows/row_batch.h"
#include "schedule/errors.h"
#include "schedule/memory_list.h"
#include "window/file_exports.h"
#include "window/form1_texts.h"
#include "window/register_texts.h"
#include "window/schedule_list_view.h"
#include "writers/row_writers.h"

namespace depreciation {

// Writes what the window holds to files and to the printer. SaveTo puts the register's own table
// back as a workbook or as separated text. The schedule, report and journal exports go through
// Exporting, which runs the writing on a thread of its own, keeps an event loop turning meanwhile
// and reports the outcome after joining. The PDF and the printer are served on the interface
// thread from the tables the window already shows, gathered by PrintedTables under PrintHeading.
bool RegisterWindow::SaveTo(const QString& path) {
  if (!table_) return false;
  // A register without a separator is saved as a workbook; one with a separator goes back as CSV
  // with that same separator.
  const bool asWorkbook = !separator_.has_value();
  try {
    if (asWorkbook) {
      // The register's own cells, as texts, under the headings.
      std::vector<Column> columns;
      std::transform(table_->Headings().begin(), table_->Headings().end(),
                     std::back_inserter(columns), [](const std::string& heading) {
                       return Column{heading, CellKind::Text, true};
                     });
      ExportFile(path.toStdString(), OutputFormat::Workbook, -1,
                 [&](const Output& out, const ReplacedFile* workbook) {
                   const auto writer = MakeRowWriter(OutputFormat::Workbook, columns, out, workbook,
                                                     RowFlow::Streamed);
                   writer->Begin();
                   constexpr int kRowsABatch = 1024;
                   RowBatch rows(columns.size());
                   EncodedRows encoded;
                   for (int row = 0; row < table_->RowCount(); ++row) {
                     for (std::size_t column = 0; column < columns.size(); ++column) {
                       rows.AddBorrowed(table_->Cell(row, static_cast<int>(column)));
                     }
                     // A batch goes out after every 1024 rows and after the last one: 2500 rows
                     // are written as 1024, 1024 and 452. Clearing the batch afterwards keeps rows
                     // already written from being encoded again. A table without rows sends no
                     // batch, so only Begin and Finish act.
                     if (row % kRowsABatch == kRowsABatch - 1 || row + 1 == table_->RowCount()) {
                       writer->Encode(rows, encoded);
                       writer->Write(encoded);
                       rows.Clear();
                     }
                   }
                   writer->Finish();
                 });
    } else {
      // The whole text is built before ExportFile is entered, so a failure to build it ends the
      // save before any writing starts.
      const std::string text = table_->Csv(*separator_);
      ExportFile(path.toStdString(), OutputFormat::Csv, -1,
                 [&](const Output& out, const ReplacedFile* /*workbook*/) { out.Write(text); });
    }
  } catch (const std::exception& error) {
    // Leaving here keeps path_ and the undo stack's clean mark as they were, so a register with
    // unsaved changes still counts as changed.
    Tell(TextOf(error.what()));
    return false;
  }
  // The register now belongs to the new path. Its separator stays as it was, so the next save
  // takes the same form.
  if (asWorkbook || path != path_) {
    path_ = path;
    separator_ = asWorkbook ? std::nullopt : separator_;
  }
  // Marks this state as the saved one, which makes Changed() false; undoing back to this point
  // later makes it false again.
  undo_.setClean();
  UpdateTitle();
  return true;
}

// A CSV register is written over its own path without asking. False means nothing was saved, be it
// for want of a table, a cancelled dialog or a failed write.
bool RegisterWindow::Save() {
  if (!table_) return false;
  QString path = path_;
  if (!separator_) {
    // A workbook is written back as xlsx, under a name the user confirms.
    const QFileInfo file(path_);
    // Only the last suffix is replaced in the name offered: assets.2024.xls becomes
    // assets.2024.xlsx.
    path = QFileDialog::getSaveFileName(this, "Save the register as a workbook",
                                        file.dir().filePath(file.completeBaseName() + ".xlsx"),
                                        "Workbook (*.xlsx)");
    if (path.isEmpty()) return false;
  }
  return SaveTo(path);
}

// Runs `exportTo` on a thread and returns only after that thread has ended, so the callers'
// lambdas may capture their locals by reference. An exception from `exportTo` becomes a told
// message and false.
template <typename Export>
bool RegisterWindow::Exporting(const QString& path, Export&& exportTo) {
  // A whole register's export is a run of its own: on a thread, while the window repaints and
  // takes no input until it ends.
  std::exception_ptr failure;
  // The worker writes the summary and the failure, and this thread reads them only after the join,
  // so they need no lock.
  RegisterSummary summary;
  QEventLoop waiting;
  std::thread exporting;
  try {
    exporting = std::thread([&, file = path.toStdString()] {
      try {
        summary = exportTo(file);
      } catch (...) {
        // An exception that left the thread's function would end the program, so it is carried
        // over to the interface thread.
        failure = std::current_exception();
      }
      // The quit is queued, not called directly: if the worker finishes before the loop starts,
      // the event waits and ends the loop once it runs, where a direct call would be lost and the
      // wait would never end.
      QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
  } catch (const std::system_error& error) {
    Tell(QStringLiteral("cannot start the thread that writes %1: %2")
             .arg(QFileInfo(path).fileName(), TextOf(error.what())));
    return false;
  }
  // Its end is told through the event loop, which runs from here on.
  status_->setText(QStringLiteral("Exporting %1…").arg(QFileInfo(path).fileName()));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  exporting_ = true;
  waiting.exec(QEventLoop::ExcludeUserInputEvents);
  // Posting the quit is the worker's last step, so this wait is short. It must come before the
  // results are read and before the thread object is destroyed.
  exporting.join();
  exporting_ = false;
  QApplication::restoreOverrideCursor();
  status_->clear();
  try {
    // Rethrown only to sort the failure by type; std::bad_alloc comes first because the
    // std::exception handler would catch it too.
    if (failure) std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    Tell("out of memory");
    return false;
  } catch (const std::exception& error) {
    Tell(TextOf(error.what()));
    return false;
  }
  // Failed assets do not make the export fail: the user is told how many are left out, and the
  // result is still true.
  if (summary.failed > 0) {
    Tell(QStringLiteral("%1 of %2 assets failed: they are not in %3")
             .arg(CountText(summary.failed), CountText(summary.assets), path));
  }
  return true;
}

bool RegisterWindow::ExportSelectedSchedule(const QString& path) {
  const int row = assetsView_->currentIndex().row();
  // Without a current asset the view's index is invalid and its row is -1.
  if (!table_ || !columns_ || row < 0) {
    Tell("No asset is selected");
    return false;
  }
  // The asset's texts are taken here: the table is the interface thread's.
  const AssetRecord asset = AssetAt(row);
  if (asset.fault) {
    Tell(TextOf(*asset.fault));
    return false;
  }
  // The window's options give the rules, but the residual and the disposal date are the asset's
  // own.
  CalculationRules rules = Rules();
  rules.residual = asset.residual;
  rules.disposalDate = asset.disposalDate;
  return Exporting(path, [&](const std::string& file) {
    FixedInputs inputs(asset.purchaseDate, asset.value, asset.lifeTime);
    try {
      ExportSchedule(file, FormatOfFileName(path), inputs, rules);
    } catch (const ScheduleError& error) {
      // Exporting tells only the text of an exception, so the kind of error is put in front of it
      // here.
      throw std::runtime_error(std::string(KindName(error.Kind())) + ": " + error.what());
    }
    return RegisterSummary{};
  });
}

bool RegisterWindow::ExportRegisterSchedules(const QString& path) {
  // The request is built on the interface thread, since it is made from the window's options. It
  // asks for none of the window's own parts.
  const RegisterRequest request = Request({});
  return Exporting(path, [&](const std::string& file) {
    // The namespace has to be named: inside the class, the member of the same name hides the free
    // function. The same holds for the report and the journal.
    return depreciation::ExportRegisterSchedules(file, FormatOfFileName(path), request);
  });
}

bool RegisterWindow::ExportReport(const QString& path) {
  const RegisterRequest request = Request({});
  return Exporting(path, [&](const std::string& file) {
    return depreciation::ExportReport(file, FormatOfFileName(path), request);
  });
}

bool RegisterWindow::ExportJournal(const QString& path) {
  const RegisterRequest request = Request({});
  return Exporting(path, [&](const std::string& file) {
    // The journal has its own mapping from file name to format, apart from the one the other
    // exports use.
    return depreciation::ExportJournal(file, JournalFormatOfFileName(path), request);
  });
}

QStringList RegisterWindow::PrintHeading() const {
  const CalculationRules rules = Rules();
  return {QStringLiteral("Register: %1").arg(QFileInfo(path_).fileName()),
          QStringLiteral("Year %1, year end %2, first year by %3")
              .arg(year_->value())
              .arg(TextOf(YearEndText(rules.yearEnd)))
              .arg(TextOf(ConventionName(rules.firstYear)))};
}

// A table without rows is left out, so the result may hold two tables, one or none.
std::vector<PrintedTable> RegisterWindow::PrintedTables() const {
  std::vector<PrintedTable> tables;
  if (!report_.Rows().empty()) {
    PrintedTable report;
    report.title = "Movement report";
    for (const std::string& heading : report_.Rows().front()) report.headings << TextOf(heading);
    // Row 0 of the report holds the headings, taken above, so the body starts at row 1.
    for (std::size_t row = 1; row < report_.Rows().size(); ++row) {
      QStringList cells;
      for (const std::string& cell : report_.Rows()[row]) cells << TextOf(cell);
      report.rows.push_back(cells);
    }
    for (qsizetype column = 0; column < report.headings.size(); ++column) {
      // The first column stays left-aligned and the others go to the right, as in the schedule
      // below.
      report.rightAligned.push_back(column > 0);
    }
    report.lastRowBold = true;
    tables.push_back(std::move(report));
  }
  const ScheduleModel& rows = scheduleView_->Rows();
  if (rows.rowCount() > 0) {
    PrintedTable schedule;
    const int row = assetsView_->currentIndex().row();
    // The schedule is named by the first cell of the current asset's row; without a current row
    // the name stays empty.
    schedule.title = QStringLiteral("Schedule of %1")
                         .arg(columns_ && row >= 0 ? assets_.CellText(row, 0) : QString());
    for (int column = 0; column < rows.columnCount(); ++column) {
      schedule.headings << HeadingText(static_cast<std::size_t>(column));
      schedule.rightAligned.push_back(column > 0);
    }
    for (int line = 0; line < rows.rowCount(); ++line) {
      QStringList cells;
      for (int column = 0; column < rows.columnCount(); ++column) {
        cells << rows.CellText(line, column);
      }
      schedule.rows.push_back(cells);
    }
    tables.push_back(std::move(schedule));
  }
  return tables;
}

// Refuses until both the figures and the report are there, because the pages are made from what
// the window shows and nothing is worked out here.
bool RegisterWindow::ExportPdf(const QString& path) {
  if (!haveFigures_ || !haveReport_) {
    Tell("The figures are not worked out yet");
    return false;
  }
  QPdfWriter writer(path);
  writer.setTitle(QFileInfo(path_).fileName());
  PrintTables(writer, PrintHeading(), PrintedTables());
  return true;
}

// Does nothing without figures, and a cancelled dialog prints nothing. The pages have the same
// heading and tables as the PDF.
void RegisterWindow::PrintAsked() {
  if (!haveFigures_) return;
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  PrintTables(printer, PrintHeading(), PrintedTables());
}

}  // namespace depreciation
