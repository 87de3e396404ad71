// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of an OpenDocument spreadsheet's first table as typed records: paragraphs as text
// (joined by line ends, notes left out), office:value as the shortest decimal, office:date-value
// as dd/mm/yyyy, booleans, times and error values as Other. A repeated row is queued once with
// its count; a repeated cell counts as the cells it stands for, and past the headings the cells
// past their columns are counted, not made.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "sheets/chunk_rows.h"
#include "sheets/ods_names.h"
#include "sheets/sheet_record.h"

namespace depreciation {

class OdsRows final : public ChunkRows {
 public:
  struct Start {
    long rowBefore = 0;  // the number of the row before the first
    // The columns that matter, once the headings are read; none while the first row that is
    // not empty (the headings) is still to come, which then gives them.
    std::optional<std::size_t> width;
  };
  // `place` names the sheet in messages ("book.ods:Sheet1"). The XML is a document of its own
  // from the content's root, or from inside the spreadsheet.
  OdsRows(std::string place, RowQueue& ready, Start start);
  long FaultRow() const override { return inRow_ ? row_.row : nextRow_; }
  void CutRowShort(const std::string& fault) override;
  const std::optional<std::size_t>& Width() const override { return width_; }
  void HoldAtMost(std::size_t bytes, XmlStream* stream) override;
  // The first table's name, once its start is read.
  const std::string& SheetName() const { return sheetName_; }

  void StartElement(std::string_view name, const XML_Char** attributes) override;
  void EndElement(std::string_view name) override;
  void Text(std::string_view text) override;

 private:
  void StartElementIn(std::string_view name, const XML_Char** attributes);
  void EndElementIn(std::string_view name);
  bool Is(std::string_view name, OdsSpace space, std::string_view local) const {
    return namespaces_.Is(name, space, local);
  }
  const XML_Char* Find(const XML_Char** attributes, OdsSpace space, std::string_view local) const;
  void StartRow(const XML_Char** attributes);
  void StartCell(const XML_Char** attributes);
  void EndCell();
  void EndRow();
  void AppendToCell(std::string_view text);
  void AppendSpaces(long count);
  void NoteRowTooLong();
  SheetCell CellValue() const;
  [[noreturn]] void Fail(const std::string& why) const;

  std::string place_;
  RowQueue& ready_;
  std::optional<std::size_t> width_;
  std::size_t mostBytes_ = 0;  // none when 0
  std::size_t heldBytes_ = 0;
  XmlStream* pause_ = nullptr;
  OdsNamespaces namespaces_;
  int depth_ = 0;
  std::string sheetName_;

  int tableDepth_ = 0;  // 1 inside the first table, more inside a table within it
  bool inRow_ = false;
  SheetRecord row_;
  bool rowHasContent_ = false;  // a cell that is not empty, kept or not
  long nextRow_ = 1;
  long rowRepeat_ = 1;
  std::size_t rowTextBytes_ = 0;
  long column_ = 0;
  // The cell being read
  bool inCell_ = false;
  long cellRepeat_ = 1;
  std::string valueType_;
  std::string value_;
  bool isError_ = false;
  bool hasFormula_ = false;
  std::string text_;
  int paragraphs_ = 0;
  int paragraphDepth_ = 0;
  int noteDepth_ = 0;
};

}  // namespace depreciation
