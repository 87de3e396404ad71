// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/form1_actions.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>

#include <exception>

#include "window/file_exports.h"
#include "window/form1.h"
#include "window/form1_texts.h"
#include "window/form_fields.h"
#include "window/register_window.h"
#include "window/schedule_list_view.h"
#include "window/table_printing.h"

namespace depreciation {
namespace {

// Gives the main window its shortcuts and the schedule list's context menu, and leads both to the
// same slots. The form's fields and list are looked up afresh at each use, so the object keeps no
// pointer to a control. Saving calculates the schedule again from the input fields through
// ExportSchedule, while printing and PDF export turn the list's present rows into a PrintedTable.
// Opening a register goes through a replaceable function.
const QString kSaveTitle = QStringLiteral("Save schedule as");
const QString kPdfTitle = QStringLiteral("Export PDF");

}  // namespace

// No pointer is kept: the window deletes itself on closing, so it has to be made with new and not
// on the stack.
void OpenRegisterWindow(const QString& path) {
  auto* window = new RegisterWindow;
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  window->Open(path, CalculationRules{}, std::nullopt);
}

// An empty openRegister is replaced by OpenRegisterWindow, so openRegister_ can be called without
// a check. The form is the QObject parent and deletes this object, which is why main can drop the
// pointer it gets from new.
Form1Actions::Form1Actions(Form1& form, OpenRegister openRegister)
    : QObject(&form),
      form_(form),
      openRegister_(openRegister ? std::move(openRegister) : OpenRegister(OpenRegisterWindow)) {
  setObjectName("Form1Actions");
  const auto shortcut = [&](const QKeySequence& keys, void (Form1Actions::*slot)()) {
    // As a child of the form, the shortcut acts while the form's window is active, whichever
    // control has the focus.
    auto* added = new QShortcut(keys, &form_);
    connect(added, &QShortcut::activated, this, slot);
  };
  shortcut(QKeySequence::Save, &Form1Actions::SaveAsked);
  shortcut(QKeySequence::Print, &Form1Actions::PrintAsked);
  shortcut(QKeySequence::Open, &Form1Actions::OpenRegisterAsked);
  // The list emits customContextMenuRequested only under this policy. Without a list of that name
  // there is no menu, but the shortcuts still work.
  if (auto* list = form_.findChild<ScheduleListView*>("ListView1")) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &Form1Actions::ShowMenu);
  }
}

void Form1Actions::ShowMenu(const QPoint& at) {
  auto* list = form_.findChild<ScheduleListView*>("ListView1");
  QMenu menu(&form_);
  menu.addAction("Save schedule as…", QKeySequence::Save, this, &Form1Actions::SaveAsked);
  menu.addAction("Print…", QKeySequence::Print, this, &Form1Actions::PrintAsked);
  menu.addAction("Export PDF…", this, &Form1Actions::ExportPdfAsked);
  menu.addAction("Open register…", QKeySequence::Open, this, &Form1Actions::OpenRegisterAsked);
  menu.addSeparator();
  menu.addAction("Copy", QKeySequence::Copy, this, &Form1Actions::CopyAsked);
  // The position is relative to the list's viewport, not to the list with its frame and heading.
  // exec returns once the menu is closed, so the menu can live on the stack.
  menu.exec(list->viewport()->mapToGlobal(at));
}

void Form1Actions::Tell(const QString& message) {
  QMessageBox::warning(&form_, kWindowCaption, message);
}

bool Form1Actions::SaveSchedule(const QString& path) {
  const auto* date = form_.findChild<QLineEdit*>("txtPurchaseDate");
  const auto* value = form_.findChild<QLineEdit*>("txtValue");
  const auto* life = form_.findChild<QComboBox*>("cboLifeTime");
  FormFields fields(*date, *value, *life);
  try {
    ExportSchedule(path.toStdString(), FormatOfFileName(path), fields, CalculationRules{});
  } catch (const ScheduleError& error) {
    // Handlers are tried in order: a ScheduleError gets its own message box, and what is left goes
    // to Tell.
    ShowErrorMessageBox(form_, error);
    return false;
  } catch (const std::exception& error) {
    Tell(QString::fromUtf8(error.what()));
    return false;
  }
  return true;
}

void Form1Actions::SaveAsked() {
  const QString path =
      QFileDialog::getSaveFileName(&form_, kSaveTitle, QString(), "CSV (*.csv);;Workbook (*.xlsx)");
  // The path is empty when the dialog was cancelled. The result can be dropped, since SaveSchedule
  // has told a failure itself.
  if (!path.isEmpty()) SaveSchedule(path);
}

namespace {

PrintedTable ListTable(const ScheduleListView& list) {
  PrintedTable table;
  table.title = QStringLiteral("Schedule");
  // The cast serves only to reach Rows(); the rows are read here and not changed.
  ScheduleModel& rows = const_cast<ScheduleListView&>(list).Rows();
  for (int column = 0; column < rows.columnCount(); ++column) {
    table.headings << HeadingText(static_cast<std::size_t>(column));
    // Column 0, the year, stays left-aligned and the amounts after it go to the right.
    table.rightAligned.push_back(column > 0);
  }
  for (int row = 0; row < rows.rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < rows.columnCount(); ++column) {
      cells << rows.CellText(row, column);
    }
    table.rows.push_back(cells);
  }
  return table;
}

QStringList FieldsHeading(const Form1& form) {
  // One arg call with three texts replaces all the places in a single pass, so a "%3" typed into
  // the value field is printed as typed.
  return {QStringLiteral("Purchase date %1, value %2, life time %3 years")
              .arg(form.findChild<QLineEdit*>("txtPurchaseDate")->text(),
                   form.findChild<QLineEdit*>("txtValue")->text(),
                   form.findChild<QComboBox*>("cboLifeTime")->currentText())};
}

}  // namespace

bool Form1Actions::ExportPdf(const QString& path) {
  QPdfWriter writer(path);
  writer.setTitle(kWindowCaption);
  PrintTables(writer, FieldsHeading(form_), {ListTable(*form_.findChild<ScheduleListView*>())});
  return true;
}

void Form1Actions::PrintAsked() {
  QPrinter printer;
  QPrintDialog dialog(&printer, &form_);
  if (dialog.exec() != QDialog::Accepted) return;
  // The heading and table are those of ExportPdf; QPrinter and QPdfWriter are both paged paint
  // devices, so PrintTables draws on either.
  PrintTables(printer, FieldsHeading(form_), {ListTable(*form_.findChild<ScheduleListView*>())});
}

void Form1Actions::ExportPdfAsked() {
  const QString path = QFileDialog::getSaveFileName(&form_, kPdfTitle, QString(), "PDF (*.pdf)");
  if (!path.isEmpty()) ExportPdf(path);
}

void Form1Actions::CopyAsked() {
  QApplication::clipboard()->setText(form_.findChild<ScheduleListView*>()->CopiedText());
}

void Form1Actions::OpenRegisterAsked() {
  const QString path = QFileDialog::getOpenFileName(
      &form_, "Open a register", QString(), "Registers (*.csv *.xlsx *.ods);;All files (*)");
  if (!path.isEmpty()) openRegister_(path);
}

}  // namespace depreciation
