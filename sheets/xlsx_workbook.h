// SPDX-License-Identifier: GPL-3.0-or-later
// What an xlsx workbook's parts say before its first worksheet is read: where that sheet is and
// its name, the date system, which cell styles show a number as a date, and the shared strings.
#pragma once

#include <string>
#include <vector>

#include "sheets/cell_values.h"
#include "sheets/shared_strings.h"
#include "sheets/workbook_limits.h"
#include "zip/zip_archive.h"

namespace depreciation {

struct XlsxWorkbook {
  std::string sheetName;
  std::string sheetPath;  // the worksheet's entry in the archive
  DateSystem dateSystem = DateSystem::From1900;
  std::vector<bool> dateStyles;  // by cell style index (a cell's s attribute)
  SharedStrings strings;
};

// True when the archive holds an xlsx package (its relationships part).
bool IsXlsxPackage(const ZipArchive& archive);

// InputError naming the archive and the part when the package is no workbook, has no
// worksheet, or a part is malformed, damaged or past its limits; ResourceError when memory runs
// out. Each
// part is read to its end, so that its CRC-32 is checked.
XlsxWorkbook ReadXlsxWorkbook(const ZipArchive& archive, const WorkbookLimits& limits = {});

}  // namespace depreciation
