// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the purchase date, value and life-time fields, the "Calulate" button and the
// schedule list that the button fills.
#pragma once

#include <QWidget>

#include <functional>

#include "schedule/errors.h"
#include "window/form1_layout.h"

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
  // The factor by which the layout was enlarged so that the controls show their content in full
  // in the style and font in use (1 when they do as drawn).
  double LayoutScaleFactor() const { return scale_; }

 public slots:
  // Runs the schedule calculation on the fields and the list; an error is reported and the
  // window stays open with the rows built before it.
  void cmdCalulate_Click();

 private:
  LeastSizes MeasureLeastSizes() const;
  void LayOut();
  // The field whose typed text made the run fail, if any.
  QLineEdit* FieldAtFault(const ScheduleError& error) const;

  QLineEdit* txtPurchaseDate = nullptr;
  QLineEdit* txtValue = nullptr;
  QComboBox* cboLifeTime = nullptr;
  ScheduleListView* ListView1 = nullptr;
  QPushButton* cmdCalulate = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;

  double scale_ = 1.0;
  ErrorReport errorReport_;
};

// The default error report: a message box with the error's kind and its message.
void ShowErrorMessageBox(QWidget& window, const ScheduleError& error);

}  // namespace depreciation
