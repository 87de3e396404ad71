// SPDX-License-Identifier: GPL-3.0-or-later
// The register window's table of assets: one row per asset in the order of the file, its own
// cells as read (and as edited), then its Charge and NBV C/F for the year and, for a failed
// asset, its message. The texts are made as the view asks for them.
#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "window/register_table.h"

namespace depreciation {

// The columns after the register's own.
enum class FigureColumn { Charge, CarriedForward, Problem, Count };

inline constexpr int kFigureColumnCount = static_cast<int>(FigureColumn::Count);

class AssetsModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit AssetsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // The register shown; its figures are none until SetFigures.
  void SetTable(const RegisterTable* table);
  void SetFigures(const std::vector<std::int64_t>* charges,
                  const std::vector<std::int64_t>* carriedForward,
                  const std::unordered_map<int, std::string>* problems);
  void ClearFigures() { SetFigures(nullptr, nullptr, nullptr); }
  // The table's rows changed under the model: told to the view at once.
  void TableReset();
  void CellChanged(int row, int column);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // The column of a figure.
  int ColumnOf(FigureColumn column) const { return OwnColumns() + static_cast<int>(column); }
  QString CellText(int row, int column) const;

 signals:
  // The user typed `text` into an own cell; the change is the window's to make (and undo).
  void EditAsked(int row, int column, const QString& text);

 private:
  int OwnColumns() const { return table_ != nullptr ? table_->ColumnCount() : 0; }

  const RegisterTable* table_ = nullptr;
  const std::vector<std::int64_t>* charges_ = nullptr;
  const std::vector<std::int64_t>* carriedForward_ = nullptr;
  const std::unordered_map<int, std::string>* problems_ = nullptr;
};

// A table of texts, its first row the headings, for the report: figures to the right, the last
// row (the Total) bold.
class TextTableModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TextTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  void SetRows(std::vector<std::vector<std::string>> rows);
  const std::vector<std::vector<std::string>>& Rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace depreciation
