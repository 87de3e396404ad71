// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window offers beside its button, without a control of its own: a context menu on
// the schedule list and shortcuts to save the schedule as CSV or xlsx (Ctrl+S), print it
// (Ctrl+P), export it as PDF, open a register (Ctrl+O) and copy it (Ctrl+C, as the list does).
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace depreciation {

class Form1;

class Form1Actions final : public QObject {
  Q_OBJECT

 public:
  // Opens the register window on a file; by default a new one for each.
  using OpenRegister = std::function<void(const QString& path)>;

  // Adds the actions to `form`, which owns them.
  explicit Form1Actions(Form1& form, OpenRegister openRegister = {});

  // The schedule of the three fields, as `depreciation-schedule --date D --value V --life L
  // --format csv|xlsx` writes it (by the file's name); false, with the error told, when the
  // calculation or the write fails.
  bool SaveSchedule(const QString& path);
  bool ExportPdf(const QString& path);
  void OpenRegisterAsked();

 private:
  void SaveAsked();
  void PrintAsked();
  void ExportPdfAsked();
  void CopyAsked();
  void ShowMenu(const QPoint& at);
  void Tell(const QString& message);

  Form1& form_;
  OpenRegister openRegister_;
};

// A new register window on `path`, deleted when it is closed.
void OpenRegisterWindow(const QString& path);

}  // namespace depreciation
