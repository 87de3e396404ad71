// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/xlsx_rows_layout.h"

#include <algorithm>

#include "sheets/xml_tags.h"
#include "xml/xml_stream.h"

namespace depreciation {
namespace {

constexpr long kLongestRowNumber = 7;  // digits: 1048576

}  // namespace

// Until sheetData is found, at whatever depth, the rest is Other; its depth and its name as
// written are kept. After that a row counts just when it sits directly inside, so a deeper element
// of that name is Other.
RowsLayout::Tag XlsxRowsLayout::Start(std::string_view /*tag*/, std::string_view name,
                                      bool /*empty*/, int depth) {
  const std::string_view local = LocalName(name);
  if (rowsDepth_ < 0) {
    if (local != "sheetData") return Tag::Other;
    rowsTag_ = name;
    rowsDepth_ = depth;
    return Tag::RowsBegin;
  }
  return depth == rowsDepth_ + 1 && local == "row" ? Tag::Row : Tag::Other;
}

RowsLayout::Tag XlsxRowsLayout::End(std::string_view /*name*/, int depth) {
  if (rowsDepth_ < 0 || depth != rowsDepth_) return Tag::Other;
  ended_ = true;
  return Tag::RowsEnd;
}

void XlsxRowsLayout::CountRow(std::string_view tag) {
  const auto number = TagAttribute(tag, "r");
  if (!number) {
    ++lastRow_;
  } else if (!number->empty() && number->size() <= kLongestRowNumber &&
             std::all_of(number->begin(), number->end(),
                         [](char c) { return c >= '0' && c <= '9'; })) {
    // At most seven digits, so the conversion cannot overflow. With r="12" the count becomes 12,
    // and a next row without r makes it 13; the sheet's own limit is not tested here.
    lastRow_ = std::stol(std::string(*number));
    rowKnown_ = true;
  } else {
    rowKnown_ = false;
  }
}

}  // namespace depreciation
