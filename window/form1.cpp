// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/form1.h"

#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <optional>
#include <string_view>

#include "schedule/calculate_schedule.h"
#include "window/form1_layout.h"
#include "window/form1_texts.h"
#include "window/form_fields.h"
#include "window/schedule_list_view.h"

#include "icons/depreciation-16.xpm"
#include "icons/depreciation-32.xpm"

namespace depreciation {
namespace {

QLineEdit* MakeTextBox(QWidget* parent, const char* name, const QString& accessibleName) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setAccessibleName(accessibleName);
  return box;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (buddy != nullptr) label->setBuddy(buddy);
  return label;
}

QIcon BarCodeIcon() {
  QIcon icon;
  icon.addPixmap(QPixmap(depreciation_32_xpm));
  icon.addPixmap(QPixmap(depreciation_16_xpm));
  return icon;
}

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent) {
  setObjectName("Form1");
  setWindowTitle(kWindowCaption);
  setWindowIcon(BarCodeIcon());

  txtPurchaseDate = MakeTextBox(this, "txtPurchaseDate", kLabel1Caption);
  txtPurchaseDate->setAccessibleDescription(kLabel4Caption);
  txtValue = MakeTextBox(this, "txtValue", kLabel2Caption);

  cboLifeTime = new QComboBox(this);
  cboLifeTime->setObjectName("cboLifeTime");
  cboLifeTime->setAccessibleName(kLabel3Caption);
  cboLifeTime->setEditable(true);
  // A typed life time stays in the text field and is never added to the list.
  cboLifeTime->setInsertPolicy(QComboBox::NoInsert);
  // What the field shows is what was typed or picked: no completion from the list.
  cboLifeTime->setCompleter(nullptr);
  cboLifeTime->addItems(kLifeTimeEntries);
  // The entry itself is current, so that Down and Up step on from it.
  cboLifeTime->setCurrentIndex(static_cast<int>(kLifeTimeEntries.indexOf(kInitialLifeTime)));

  ListView1 = new ScheduleListView(this);
  ListView1->setObjectName("ListView1");

  cmdCalulate = new QPushButton(kCalculateCaption, this);
  cmdCalulate->setObjectName("cmdCalulate");
  // Enter and keypad Enter press the button while it has the focus, as Space does.
  cmdCalulate->setAutoDefault(true);

  Label1 = MakeLabel(this, "Label1", kLabel1Caption, txtPurchaseDate);
  Label2 = MakeLabel(this, "Label2", kLabel2Caption, txtValue);
  Label3 = MakeLabel(this, "Label3", kLabel3Caption, cboLifeTime);
  Label4 = MakeLabel(this, "Label4", kLabel4Caption, nullptr);

  setTabOrder(txtPurchaseDate, txtValue);
  setTabOrder(txtValue, cboLifeTime);
  setTabOrder(cboLifeTime, ListView1);
  setTabOrder(ListView1, cmdCalulate);

  LayOut();

  connect(cmdCalulate, &QPushButton::clicked, this, &Form1::cmdCalulate_Click);
  // Enter in any input field presses the button as well.
  connect(txtPurchaseDate, &QLineEdit::returnPressed, this, &Form1::cmdCalulate_Click);
  connect(txtValue, &QLineEdit::returnPressed, this, &Form1::cmdCalulate_Click);
  connect(cboLifeTime->lineEdit(), &QLineEdit::returnPressed, this, &Form1::cmdCalulate_Click);

  errorReport_ = ShowErrorMessageBox;
  txtPurchaseDate->setFocus();
}

LeastSizes Form1::MeasureLeastSizes() const {
  const QFontMetrics metrics = txtPurchaseDate->fontMetrics();
  // The date field shows a whole date. Its least size holds one widest character, and it keeps
  // two pixels either side of its text.
  const int dateWidth = txtPurchaseDate->minimumSizeHint().width() - metrics.maxWidth() +
                        metrics.horizontalAdvance(kWidestDateText) + 4;
  LeastSizes least;
  least.controls = {
      {kPurchaseDateRect, txtPurchaseDate->minimumSizeHint().expandedTo({dateWidth, 0})},
      {kValueRect, txtValue->minimumSizeHint()},
      {kLifeTimeRect, cboLifeTime->minimumSizeHint()},
      {kListViewRect, {0, ListView1->HeightForRows(kListRowsShown)}},
      {kCalculateRect, cmdCalulate->minimumSizeHint()},
      {kLabel1Rect, Label1->minimumSizeHint()},
      {kLabel2Rect, Label2->minimumSizeHint()},
      {kLabel3Rect, Label3->minimumSizeHint()},
      {kLabel4Rect, Label4->minimumSizeHint()},
  };
  for (std::size_t column = 0; column < least.headingWidths.size(); ++column) {
    least.headingWidths[column] = ListView1->HeadingWidth(static_cast<int>(column));
  }
  least.listWidthBeyondColumns = ListView1->WidthBeyondColumns();
  return least;
}

void Form1::LayOut() {
  // Sizes as the style will draw them once shown.
  ensurePolished();
  const QScreen* onScreen = screen();
  const QSize available = onScreen != nullptr ? onScreen->availableGeometry().size()
                                              : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  scale_ = LayoutScale(MeasureLeastSizes(), available);
  setFixedSize(ScaledPixels(kClientWidthTwips, scale_), ScaledPixels(kClientHeightTwips, scale_));
  txtPurchaseDate->setGeometry(ScaledRect(kPurchaseDateRect, scale_));
  txtValue->setGeometry(ScaledRect(kValueRect, scale_));
  cboLifeTime->setGeometry(ScaledRect(kLifeTimeRect, scale_));
  ListView1->setGeometry(ScaledRect(kListViewRect, scale_));
  cmdCalulate->setGeometry(ScaledRect(kCalculateRect, scale_));
  Label1->setGeometry(ScaledRect(kLabel1Rect, scale_));
  Label2->setGeometry(ScaledRect(kLabel2Rect, scale_));
  Label3->setGeometry(ScaledRect(kLabel3Rect, scale_));
  Label4->setGeometry(ScaledRect(kLabel4Rect, scale_));
  for (int column = 0; column < static_cast<int>(kColumnWidthsTwips.size()); ++column) {
    ListView1->setColumnWidth(
        column, ScaledPixels(kColumnWidthsTwips[static_cast<std::size_t>(column)], scale_));
  }
}

namespace {

// The window's rules: the defaults, with each figure's working for the list's tooltips.
const CalculationRules& WindowRules() {
  static const CalculationRules rules = [] {
    CalculationRules windowRules;
    windowRules.recordWorkings = true;
    return windowRules;
  }();
  return rules;
}

}  // namespace

void Form1::cmdCalulate_Click() {
  FormFields fields(*txtPurchaseDate, *txtValue, *cboLifeTime);
  ScheduleModel& rows = ListView1->Rows();
  std::optional<ScheduleError> failure;
  {
    // The list shows the run's rows once it has ended, before any report of its error.
    const ScheduleModel::Run run(rows);
    try {
      CalculateSchedule(fields, rows, WindowRules());
    } catch (const ScheduleError& error) {
      failure = error;
    }
  }
  if (!failure) return;
  errorReport_(*this, *failure);
  if (QLineEdit* field = FieldAtFault(*failure)) {
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
  }
}

QLineEdit* Form1::FieldAtFault(const ScheduleError& error) const {
  switch (error.Field()) {
    case InputField::PurchaseDate:
      return txtPurchaseDate;
    case InputField::Value:
      return txtValue;
    case InputField::LifeTime:
      return cboLifeTime->lineEdit();
    case InputField::None:
    case InputField::Residual:  // the window has none of these fields
    case InputField::DisposalDate:
    case InputField::InService:
    case InputField::OpeningYear:
    case InputField::OpeningAccumulated:
      break;
  }
  return nullptr;
}

void ShowErrorMessageBox(QWidget& window, const ScheduleError& error) {
  QString kind = QString::fromUtf8(KindName(error.Kind()));
  kind[0] = kind[0].toUpper();
  // Plain text, so that a "<" in a typed text is never taken for markup.
  QMessageBox box(QMessageBox::Warning, kWindowCaption,
                  kind + "\n\n" + QString::fromStdString(error.what()), QMessageBox::Ok, &window);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace depreciation
