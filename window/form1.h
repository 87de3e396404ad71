// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the purchase date, value and life-time fields, the "Calulate" button and the
// schedule list that the button fills.
#pragma once

#include <QWidget>

#include <functional>

#include "errors.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace depreciation {

class ScheduleListView;

class Form1 final : public QWidget {
  Q_OBJECT

 public:
  // Shows the error to the user; by default in a message box titled "Depreciation".
  using ErrorReport = std::function<void(QWidget& window, const ScheduleError& error)>;

  explicit Form1(QWidget* parent = nullptr);

  void SetErrorReport(ErrorReport report) { errorReport_ = std::move(report); }
  // The factor by which the layout was enlarged to fit the font (1 when it fits as drawn).
  double LayoutScaleFactor() const { return scale_; }

 public slots:
  // Runs the schedule calculation on the fields and the list; an error is reported and the
  // window stays open with the rows built before it.
  void cmdCalulate_Click();

 private:
  void LayOut();

  QLineEdit* txtPurchaseDate;
  QLineEdit* txtValue;
  QComboBox* cboLifeTime;
  ScheduleListView* ListView1;
  QPushButton* cmdCalulate;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;

  double scale_ = 1.0;
  ErrorReport errorReport_;
};

// The default error report: a message box with the error's kind and its message.
void ShowErrorMessageBox(QWidget& window, const ScheduleError& error);

}  // namespace depreciation
