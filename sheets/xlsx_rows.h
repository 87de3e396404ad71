// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of an xlsx worksheet's XML as typed records: shared, inline and rich-text strings as
// their plain text, formulas as their saved values, numbers as their shortest decimals, numbers
// under a date format as dates, error values and booleans as Other. Rows that are not empty go
// to a queue as each ends; past the headings, without the cells past their columns.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "sheets/chunk_rows.h"
#include "sheets/sheet_record.h"
#include "sheets/xlsx_workbook.h"
#include "xml/xml_stream.h"

namespace depreciation {

class XlsxRows final : public ChunkRows {
 public:
  struct Start {
    bool inSheetData = false;  // the XML begins inside <sheetData>, with its rows
    long rowBefore = 0;        // the number of the row before the first
    // The columns that matter, once the headings are read; none while the first row that is
    // not empty (the headings) is still to come, which then gives them.
    std::optional<std::size_t> width;
  };
  // `place` names the sheet in messages ("book.xlsx:Sheet1"); `workbook` must outlive it.
  XlsxRows(const XlsxWorkbook& workbook, std::string place, RowQueue& ready, Start start);
  // The row a fault met now stands in: the row being read, or the one after the last.
  long FaultRow() const override { return inRow_ ? row_.row : row_.row + 1; }
  void CutRowShort(const std::string& fault) override;
  const std::optional<std::size_t>& Width() const override { return width_; }

  void StartElement(std::string_view name, const XML_Char** attributes) override;
  void EndElement(std::string_view name) override;
  void Text(std::string_view text) override;

 private:
  void StartRow(const XML_Char** attributes);
  void StartCell(const XML_Char** attributes);
  void EndCell();
  void EndRow();
  void NoteRowTooLong();
  SheetCell CellValue() const;
  [[noreturn]] void Fail(const std::string& why) const;

  const XlsxWorkbook& workbook_;
  std::string place_;
  RowQueue& ready_;

  enum class Collect { None, Value, InlineText };
  bool inSheetData_ = false;
  bool inRow_ = false;
  std::optional<std::size_t> width_;
  SheetRecord row_;
  bool rowHasContent_ = false;  // a cell that is not empty, kept or not
  std::size_t rowTextBytes_ = 0;
  long nextColumn_ = 0;
  // The cell being read
  long column_ = 0;
  std::string type_;
  long style_ = 0;
  bool hasValue_ = false;
  bool hasFormula_ = false;
  std::string value_;
  std::string inlineText_;
  Collect collect_ = Collect::None;
  int phonetic_ = 0;
};

}  // namespace depreciation
