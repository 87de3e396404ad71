// SPDX-License-Identifier: GPL-3.0-or-later
// A schedule list held in memory, and input fields with fixed texts: the calculation's
// surroundings for the command line and the tests.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "schedule/list_items.h"

namespace depreciation {

using RowCells = std::array<std::string, kCellCount>;

class MemoryList final : public ListItems {
 public:
  void Clear() override;
  void Reserve(int rowCount) override;
  void Add(std::int16_t year) override;
  ListItem& Item(int position) override;
  void RowCompleted(int position, const RowFigures& figures) override;
  void RowWorked(int position, const RowWorking& working) override;

  int Count() const { return static_cast<int>(rows_.size()); }
  // The six cells of the row at a 1-based position; a cell never written is empty.
  const RowCells& Cells(int position) const;
  // The figures of the rows completed so far, in order: all rows but a failed run's last.
  int CompletedCount() const { return static_cast<int>(figures_.size()); }
  const RowFigures& Figures(int position) const;
  // The workings of the rows, when the run recorded them (CalculationRules::recordWorkings).
  int WorkedCount() const { return static_cast<int>(workings_.size()); }
  const RowWorking& Working(int position) const;

 private:
  class Row final : public ListItem {
   public:
    explicit Row(std::string year) { cells_[0] = std::move(year); }
    std::string SubItems(int index) override;
    void SetSubItems(int index, const std::string& text) override;
    const RowCells& Cells() const { return cells_; }

   private:
    std::string& Cell(int index);
    RowCells cells_;
  };

  const Row& RowAt(int position) const;
  std::vector<Row> rows_;
  std::vector<RowFigures> figures_;
  std::vector<RowWorking> workings_;
};

class FixedInputs final : public InputFields {
 public:
  FixedInputs(std::string purchaseDate, std::string value, std::string lifeTime)
      : purchaseDate_(std::move(purchaseDate)),
        value_(std::move(value)),
        lifeTime_(std::move(lifeTime)) {}
  std::string PurchaseDateText() override { return purchaseDate_; }
  std::string ValueText() override { return value_; }
  std::string LifeTimeText() override { return lifeTime_; }

 private:
  std::string purchaseDate_;
  std::string value_;
  std::string lifeTime_;
};

}  // namespace depreciation
