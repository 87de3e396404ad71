// SPDX-License-Identifier: GPL-3.0-or-later
// Where an xlsx worksheet holds its rows, for the sheet chunker: <row> elements in <sheetData>,
// each numbered by its r attribute or, without one, as the one after the row before.
#pragma once

#include <string>

#include "sheets/sheet_chunks.h"

namespace depreciation {

class XlsxRowsLayout final : public RowsLayout {
 public:
  Tag Start(std::string_view tag, std::string_view name, bool empty, int depth) override;
  Tag End(std::string_view name, int depth) override;
  void CountRow(std::string_view tag) override;
  long LastRow() const override { return lastRow_; }
  bool RowKnown() const override { return rowKnown_; }
  // Every chunk is parsed as the rows of a <sheetData> of its own.
  std::string Before() const override { return "<" + rowsTag_ + ">"; }
  std::string After() const override { return ended_ ? "" : "</" + rowsTag_ + ">"; }

 private:
  std::string rowsTag_;  // as written: "sheetData"
  int rowsDepth_ = -1;
  bool ended_ = false;
  long lastRow_ = 0;
  bool rowKnown_ = true;
};

}  // namespace depreciation
