// SPDX-License-Identifier: GPL-3.0-or-later
// A spreadsheet workbook: a bold, frozen heading row, then rows whose cells are texts, whole
// numbers or amounts (numbers shown as "#,###.00"), on as many sheets as the rows need (the first
// "Sheet1", then "Schedule 2", ...), each with the heading row; written into the temporary file
// of the file it is to replace; the run decides whether that file is replaced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/replaced_file.h"
#include "rows/row_batch.h"
#include "schedule/schedule_columns.h"
#include "zip/piece_deflater.h"
#include "zip/zip_output.h"

namespace depreciation {

// The most characters a cell's text may have, and the largest amount in cents a workbook number
// holds exactly: spreadsheets keep 15 significant digits.
inline constexpr std::size_t kMostCellCharacters = 32767;
inline constexpr std::int64_t kWorkbookCentsLimit = 1'000'000'000'000'000;
// The most rows a sheet holds, its heading row included.
inline constexpr std::size_t kSheetRows = 1'048'576;

// What a workbook cannot hold of `cell` in a column of `column`'s kind, naming its text; none when
// it holds it exactly.
std::optional<std::string> WorkbookCellProblem(const Column& column, std::string_view text,
                                               std::optional<std::int64_t> number);

class WorkbookFile {
 public:
  // OutputError when the workbook cannot be made in `file`'s temporary file. A sheet holds
  // `rowsPerSheet` rows, its heading row included (2 at least, kSheetRows at most).
  // Every sheet prints landscape, one page wide, its heading row on every page, `pageHeader`
  // (none when empty) at the top of each page and "Page N of M" at the foot.
  WorkbookFile(const ReplacedFile& file, std::span<const Column> columns,
               std::size_t rowsPerSheet = kSheetRows, std::string pageHeader = {});
  ~WorkbookFile();
  WorkbookFile(const WorkbookFile&) = delete;
  WorkbookFile& operator=(const WorkbookFile&) = delete;

  // The next `rows` rows belong together: they begin a new sheet unless they fit on this one
  // (rows that no sheet could hold begin one of their own and go on over the next).
  void KeepTogether(std::size_t rows);
  // A row of one cell per column: a number where the cell has one, else its text (control
  // characters written escaped); an empty cell stays blank. A full sheet is followed by a new
  // one. OutputError for a cell a workbook cannot hold (see WorkbookCellProblem). The columns'
  // widths are the caller's to give.
  void AddRow(RowView cells, bool total = false);  // a total in bold
  // Columns at least as wide as `widths` (the widest text of each), one a column.
  void Widen(std::span<const std::size_t> widths);

  // Writes the whole workbook into the temporary file; OutputError when that fails.
  void Close();

 private:
  // A piece of a sheet's rows, deflated, in the scratch file.
  struct Piece {
    std::uint64_t start;
    std::size_t bytes;
    std::uint32_t crc;
    std::uint64_t size;
  };
  // A sheet's pieces, and how many rows it has, its headings too.
  struct Sheet {
    std::vector<Piece> pieces;
    std::size_t rows;
  };

  void AddSheet();
  void AddCell(std::size_t column, std::string_view text, std::optional<std::int64_t> number,
               std::string_view style);
  void AddText(std::string_view text);
  void FlushRows();
  void Store(const DeflatedPiece& piece);
  void WriteSheet(class ZipOutput& zip, std::size_t index) const;
  // The page header's element of every sheet; empty without a header.
  std::string HeaderXml() const;
  [[noreturn]] void Failed(int error) const;
  [[noreturn]] void LimitReached() const;

  std::string name_;
  int descriptor_;  // the file the workbook goes into
  std::span<const Column> columns_;
  std::vector<std::string> letters_;  // each column's letters in a cell reference
  std::vector<std::size_t> widths_;
  std::size_t rowsPerSheet_;
  std::string pageHeader_;
  std::size_t row_ = 0;  // the sheet's last row written: 0 for its headings
  // The sheets' rows as deflated XML, kept in a nameless file beside the workbook until Close,
  // when the columns' widths (which come before the rows in a sheet) are known.
  int scratch_ = -1;
  std::uint64_t scratchBytes_ = 0;
  std::vector<Sheet> sheets_;
  PieceDeflater deflater_;
  std::deque<std::size_t> deflating_;  // the sheet of each piece being deflated, in order
  std::string xml_;                    // rows not yet in the scratch file
  std::string cellText_;               // a text with its control characters escaped
};

}  // namespace depreciation
