// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/assets_model.h"

#include <QFont>

#include "schedule/amount.h"
#include "window/register_computation.h"

namespace depreciation {
namespace {

// Serves two table models to Qt views. AssetsModel shows a RegisterTable it does not own, followed
// by figure columns read through borrowed pointers, and it never writes an edit itself but emits
// EditAsked. SetTable drops the figures, so SetFigures has to come after it; TableReset and
// CellChanged tell the views of changes made in the table. TextTableModel owns its rows, using the
// first as headings and showing the last in bold.
QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const QStringList kFigureHeadings{"Charge", "NBV C/F", "Problem"};

}  // namespace

// The figures are found by row number, so those of the former table are dropped within the same
// reset; otherwise they would appear against the new table's rows.
void AssetsModel::SetTable(const RegisterTable* table) {
  beginResetModel();
  table_ = table;
  charges_ = nullptr;
  carriedForward_ = nullptr;
  problems_ = nullptr;
  endResetModel();
}

// Keeps the pointers without copying, so the containers must outlive their use here or be replaced
// by another call. Null leaves the matching column blank. Only the span from Charge to Problem is
// announced, and nothing when there are no rows, as there would be no valid index to name.
void AssetsModel::SetFigures(const std::vector<std::int64_t>* charges,
                             const std::vector<std::int64_t>* carriedForward,
                             const std::unordered_map<int, std::string>* problems) {
  charges_ = charges;
  carriedForward_ = carriedForward;
  problems_ = problems;
  if (rowCount() > 0) {
    emit dataChanged(index(0, ColumnOf(FigureColumn::Charge)),
                     index(rowCount() - 1, ColumnOf(FigureColumn::Problem)));
  }
}

void AssetsModel::TableReset() {
  beginResetModel();
  endResetModel();
}

void AssetsModel::CellChanged(int row, int column) {
  emit dataChanged(index(row, column), index(row, column));
}

// A valid parent means a cell, and cells of a flat table have no children, so the answer is 0.
int AssetsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || table_ == nullptr ? 0 : table_->RowCount();
}

int AssetsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || table_ == nullptr ? 0 : OwnColumns() + kFigureColumnCount;
}

QString AssetsModel::CellText(int row, int column) const {
  if (table_ == nullptr) return {};
  if (column < OwnColumns()) return Text(table_->Cell(row, column));
  const auto figure = [&](const std::vector<std::int64_t>* figures) {
    // A row past the end of the figures is blank, as is one marked kNoFigure, so a vector shorter
    // than the table is allowed.
    if (figures == nullptr || static_cast<std::size_t>(row) >= figures->size()) return QString();
    const std::int64_t cents = (*figures)[static_cast<std::size_t>(row)];
    if (cents == RegisterFigures::kNoFigure) return QString();
    return Text(FormatAmount(Amount::FromCents(cents)));
  };
  switch (static_cast<FigureColumn>(column - OwnColumns())) {
    case FigureColumn::Charge:
      return figure(charges_);
    case FigureColumn::CarriedForward:
      return figure(carriedForward_);
    case FigureColumn::Problem:
      if (problems_ != nullptr) {
        // The map holds entries only for rows with a problem; a row not found reads as an empty
        // cell.
        if (const auto problem = problems_->find(row); problem != problems_->end()) {
          return Text(problem->second);
        }
      }
      return {};
    case FigureColumn::Count:
      break;
  }
  return {};
}

QVariant AssetsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
      return CellText(index.row(), index.column());
    case Qt::ToolTipRole:
      if (index.column() == ColumnOf(FigureColumn::Problem)) {
        return CellText(index.row(), index.column());
      }
      return {};
    case Qt::TextAlignmentRole:
      if (index.column() == ColumnOf(FigureColumn::Charge) ||
          index.column() == ColumnOf(FigureColumn::CarriedForward)) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      }
      return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant AssetsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (section < OwnColumns()) return Text(table_->Headings()[static_cast<std::size_t>(section)]);
  // Counts on from the table's own columns: with 8 of them, section 10 gives entry 2, "Problem".
  // Out of range, value() returns an empty string instead of failing.
  return kFigureHeadings.value(section - OwnColumns());
}

Qt::ItemFlags AssetsModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  // Only the table's own columns can be edited; setData refuses the figure columns as well.
  if (index.isValid() && index.column() < OwnColumns()) flags |= Qt::ItemIsEditable;
  return flags;
}

bool AssetsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.column() >= OwnColumns()) return false;
  const QString text = value.toString();
  // Closing an editor without changing the text asks for nothing, so no EditAsked is emitted.
  if (text == CellText(index.row(), index.column())) return false;
  emit EditAsked(index.row(), index.column(), text);
  // True means the edit was passed on, not stored. The cell reads from the table, so it shows the
  // new text only once the table holds it.
  return true;
}

void TextTableModel::SetRows(std::vector<std::vector<std::string>> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int TextTableModel::rowCount(const QModelIndex& parent) const {
  // The heading row is not counted; the check for no rows keeps the result from becoming -1.
  return parent.isValid() || rows_.empty() ? 0 : static_cast<int>(rows_.size()) - 1;
}

int TextTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || rows_.empty() ? 0 : static_cast<int>(rows_.front().size());
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // Skips the heading row: model row 0 is rows_[1].
  const auto& row = rows_[static_cast<std::size_t>(index.row()) + 1];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      // Rows may be shorter than the headings, which set the column count; the missing cells read
      // as empty.
      return static_cast<std::size_t>(index.column()) < row.size()
                 ? Text(row[static_cast<std::size_t>(index.column())])
                 : QString();
    case Qt::TextAlignmentRole:
      return QVariant::fromValue((index.column() == 0 ? Qt::AlignLeft : Qt::AlignRight) |
                                 Qt::AlignVCenter);
    case Qt::FontRole:
      // Marks the last row: with 5 stored rows rowCount() is 4, so model row 3, which is rows_[4],
      // is bold.
      if (index.row() == rowCount() - 1) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      return {};
    default:
      return {};
  }
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || rows_.empty()) return {};
  return static_cast<std::size_t>(section) < rows_.front().size()
             ? Text(rows_.front()[static_cast<std::size_t>(section)])
             : QVariant();
}

}  // namespace depreciation
