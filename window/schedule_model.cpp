// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/schedule_model.h"

#include "schedule/int16_conversions.h"
#include "schedule/row_working.h"
#include "window/form1_texts.h"

namespace depreciation {
namespace {

// Holds the schedule's rows as texts, serves them to the view and lets the calculation fill them
// as a list. Changes to the rows pass through Changing, which wraps them in a model reset unless a
// Run is already open. For each row the calculation calls Add, fills the cells through Item, and
// reports RowWorked before RowCompleted, which stores the figures behind the tooltips. The list's
// positions count from 1, the model's rows from 0.
Qt::Alignment ColumnAlignment(int column) {
  return (column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

}  // namespace

ScheduleModel::Run::Run(ScheduleModel& model) : model_(model) {
  // Runs may nest: only the step of runs_ from 0 to 1 begins the reset, and only the step back to
  // 0 ends it.
  if (model_.runs_++ == 0) model_.beginResetModel();
}

ScheduleModel::Run::~Run() {
  // Being in the destructor, the reset is also closed when an exception ends the run.
  if (--model_.runs_ == 0) model_.endResetModel();
}

ScheduleModel::ScheduleModel(QObject* parent) : QAbstractTableModel(parent) {}

template <typename Change>
void ScheduleModel::Changing(Change&& change) {
  if (runs_ > 0) {
    change();
  } else {
    const Run run(*this);
    change();
  }
}

int ScheduleModel::rowCount(const QModelIndex& parent) const {
  // A cell has no children; without this a tree view would find the whole table again under each
  // row.
  return parent.isValid() ? 0 : rows_.Count();
}

int ScheduleModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : CompactRows::kColumns;
}

QString ScheduleModel::CellText(int row, int column) const {
  const std::string_view text = rows_.Cell(row, column);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString ScheduleModel::CellWorking(int row, int column) const {
  // The figures may be fewer than the rows, since a row gets them only on completion; a row beyond
  // them has no working.
  if (row < 0 || row >= figures_.Count()) return {};
  std::string working;
  switch (column) {
    case kBroughtForward:
      working = BroughtForwardWorking(figures_.At(row).figures);
      break;
    case kDepreciation: {
      const WorkedRow worked = figures_.At(row);
      working = DepreciationWorking(worked.figures, worked.working);
      break;
    }
    case kAccumulate:
      working = AccumulateWorking(figures_.At(row).figures);
      break;
    case kCarriedForward:
      working = CarriedForwardWorking(figures_.At(row).figures);
      break;
    default:
      return {};
  }
  return QString::fromStdString(working);
}

QVariant ScheduleModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return CellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
      return static_cast<int>(ColumnAlignment(index.column()));
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
      QString working = CellWorking(index.row(), index.column());
      // An invalid variant, not an empty string, tells the view that there is no tooltip.
      if (working.isEmpty()) return {};
      return working;
    }
    default:
      return {};
  }
}

QVariant ScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= CompactRows::kColumns) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  switch (role) {
    case Qt::DisplayRole:
      return HeadingText(static_cast<std::size_t>(section));
    case Qt::ToolTipRole:
      return kHeadingToolTips.at(section);
    case Qt::TextAlignmentRole:
      return static_cast<int>(ColumnAlignment(section));
    default:
      return {};
  }
}

void ScheduleModel::Clear() {
  Changing([&] {
    rows_.Clear();
    figures_.Clear();
    // Positions start at 1, so 0 matches no row and a working left from an earlier calculation
    // cannot be attached to a new one.
    workedPosition_ = 0;
  });
}

void ScheduleModel::Reserve(int rowCount) {
  if (rowCount > 0) {
    rows_.Reserve(rowCount);
    figures_.Reserve(rowCount);
  }
}

// Held until RowCompleted names the same position; a second call before that replaces the first.
void ScheduleModel::RowWorked(int position, const RowWorking& working) {
  working_ = working;
  workedPosition_ = position;
}

// A row is kept with its working only; a run that records none leaves the cells without one.
void ScheduleModel::RowCompleted(int position, const RowFigures& figures) {
  if (workedPosition_ != position) return;
  // Rows complete strictly in order, and only once added: with three complete, only position 4 is
  // accepted, and only if a fourth row exists. This keeps figure n beside row n.
  if (position != figures_.Count() + 1 || position > rows_.Count()) {
    throw ControlError("Schedule list: row " + DecimalText(position) + " completed out of turn (" +
                       DecimalText(figures_.Count()) + " rows are complete)");
  }
  Changing([&] { figures_.Append(figures, working_); });
}

// Starts a row with its year alone; the other cells are set afterwards through Item.
void ScheduleModel::Add(std::int16_t year) {
  const std::string digits = DecimalText(year);
  Changing([&] { rows_.Append(digits); });
}

ListItem& ScheduleModel::Item(int position) {
  if (position < 1 || position > rows_.Count()) throw NoSuchRowError(position, rows_.Count());
  // One Row object serves all positions, so a reference from an earlier call moves too: after
  // Item(1) and then Item(2), both refer to the second row.
  row_.row = position - 1;
  return row_;
}

std::string ScheduleModel::Row::SubItems(int index) {
  CheckSubItemIndex(index);
  return std::string(model_.rows_.Cell(row, index));
}

void ScheduleModel::Row::SetSubItems(int index, const std::string& text) {
  CheckSubItemIndex(index);
  // The index is used as the column unchanged, unlike the position, which Item has already lowered
  // by one.
  model_.Changing([&] { model_.rows_.SetCell(row, index, text); });
}

}  // namespace depreciation
