// SPDX-License-Identifier: GPL-3.0-or-later
// Where an OpenDocument spreadsheet holds its rows, for the sheet chunker: the table-row
// elements of its first table (in row groups or header rows, not in a table within it), each
// standing for as many rows as it repeats. Each chunk is parsed inside the elements open around
// it, written again with just their names and namespace declarations (and the table's name).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sheets/ods_names.h"
#include "sheets/sheet_chunks.h"

namespace depreciation {

class OdsRowsLayout final : public RowsLayout {
 public:
  // The elements around the rows, so written, past this are no spreadsheet's.
  static constexpr std::size_t kMostAroundBytes = std::size_t{64} * 1024;

  // `where` begins each message ("cannot read book.ods: content.xml").
  explicit OdsRowsLayout(std::string where) : where_(std::move(where)) {}
  Tag Start(std::string_view tag, std::string_view name, bool empty, int depth) override;
  Tag End(std::string_view name, int depth) override;
  // Counts the row whose start tag Start read last.
  void CountRow(std::string_view tag) override;
  long LastRow() const override { return lastRow_; }
  bool RowKnown() const override { return rowKnown_; }
  std::string Before() const override;
  std::string After() const override;

 private:
  struct Open {
    std::string tag;  // as written again
    std::string name;
    int depth = 0;
    bool table = false;  // a table counted in tableDepth_
  };
  std::string Declarations(std::string_view tag, int depth);

  std::string where_;
  OdsNamespaces namespaces_;
  std::vector<Open> open_;
  std::size_t openBytes_ = 0;
  bool inSpreadsheet_ = false;
  int tableDepth_ = 0;  // 1 inside the first table, more inside a table within it
  long lastRow_ = 0;
  bool rowKnown_ = true;
  long rowCount_ = 1;  // of the row Start read last
  bool rowCountKnown_ = true;
};

}  // namespace depreciation
