// SPDX-License-Identifier: GPL-3.0-or-later
// An xlsx worksheet's rows, read as a stream from the archive a row at a time: shared, inline
// and rich-text strings as their plain text, formulas as their saved values, numbers as their
// shortest decimals, numbers under a date format as dates, error values and booleans as Other.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "sheet_reader.h"
#include "xlsx_workbook.h"
#include "xml_stream.h"
#include "zip_archive.h"

namespace depreciation {

class XlsxSheetReader final : public SheetReader, private XmlHandler {
 public:
  // `archive` must outlive the reader. UsageError when the workbook's parts do not do.
  explicit XlsxSheetReader(const ZipArchive& archive);
  bool Next(SheetRecord& record) override;
  const std::string& SheetName() const override { return workbook_.sheetName; }

 private:
  void StartElement(std::string_view name, const XML_Char** attributes) override;
  void EndElement(std::string_view name) override;
  void Text(std::string_view text) override;
  void StartRow(const XML_Char** attributes);
  void StartCell(const XML_Char** attributes);
  void EndCell();
  void NoteRowTooLong();
  SheetCell CellValue() const;
  [[noreturn]] void Fail(const std::string& why) const;

  const ZipArchive& archive_;
  XlsxWorkbook workbook_;
  std::unique_ptr<ByteSource> source_;
  std::unique_ptr<XmlStream> stream_;
  std::deque<SheetRecord> ready_;

  enum class Collect { None, Value, InlineText };
  bool inSheetData_ = false;
  SheetRecord row_;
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
