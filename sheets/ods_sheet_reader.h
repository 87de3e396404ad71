// SPDX-License-Identifier: GPL-3.0-or-later
// An OpenDocument spreadsheet's first table, read as a stream from its content.xml a few hundred
// kilobytes of rows at a time: paragraphs as text (joined by line ends, notes left out),
// office:value as the shortest decimal, office:date-value as dd/mm/yyyy, booleans, times and error
// values as Other. Repeated rows and cells count as the rows and cells they stand for.
#pragma once

#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sheets/sheet_reader.h"
#include "sheets/workbook_limits.h"
#include "xml/xml_stream.h"
#include "zip/zip_archive.h"

namespace depreciation {

// True when the archive's mimetype entry names an OpenDocument spreadsheet.
bool IsOpenDocumentSpreadsheet(const ZipArchive& archive);

class OdsSheetReader final : public SheetReader, private XmlHandler {
 public:
  // `archive` must outlive the reader. InputError when it has no content to read, or content
  // that is damaged: it is read through once (its CRC-32 checked) before any row is.
  explicit OdsSheetReader(const ZipArchive& archive, const WorkbookLimits& limits = {});
  bool Next(SheetRecord& record) override;
  const std::string& SheetName() const override { return sheetName_; }
  void KeepColumns(std::size_t width) override { width_ = width; }

 private:
  void StartElement(std::string_view name, const XML_Char** attributes) override;
  void EndElement(std::string_view name) override;
  void StartElementIn(std::string_view name, const XML_Char** attributes);
  void EndElementIn(std::string_view name);
  // Names as written, their prefixes bound by the declarations in scope (cheaper for expat
  // than expanding every name).
  enum class Space { Other, Office, Table, Text, CalcExtension };
  void Declare(const XML_Char** attributes);
  bool Is(std::string_view name, Space space, std::string_view local) const;
  const XML_Char* Find(const XML_Char** attributes, Space space, std::string_view local) const;
  void Text(std::string_view text) override;
  void StartRow(const XML_Char** attributes);
  void StartCell(const XML_Char** attributes);
  void EndCell();
  void EndRow();
  void AppendToCell(std::string_view text);
  void AppendSpaces(long count);
  void NoteRowTooLong();
  long FaultRow() const { return inRow_ ? row_.row : nextRow_; }
  SheetCell CellValue() const;
  [[noreturn]] void Fail(const std::string& why) const;

  struct Repeated {
    SheetRecord record;
    long count = 1;
    std::size_t bytes = 0;
  };
  struct Binding {
    std::string prefix;
    Space space = Space::Other;
    int depth = 0;
  };

  const ZipArchive& archive_;
  std::string sheetName_;
  std::string where_;
  std::optional<std::size_t> width_;
  std::unique_ptr<ZipEntry> source_;
  std::unique_ptr<XmlStream> stream_;
  std::deque<Repeated> ready_;
  std::size_t readyBytes_ = 0;
  std::exception_ptr failure_;  // after the rows ready
  std::vector<Binding> bindings_;
  int depth_ = 0;

  bool inSpreadsheet_ = false;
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
