// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/ods_rows_layout.h"

#include <algorithm>

#include "io/io_errors.h"
#include "sheets/workbook_limits.h"
#include "sheets/xml_tags.h"
#include "text/size_text.h"

namespace depreciation {
namespace {

// An attribute as written again, in the quotes its value allows.
std::string Attribute(std::string_view name, std::string_view value) {
  // A value holding a double quote must have stood in single quotes, so it has no single quote in
  // it: a"b goes out as 'a"b' with nothing to escape.
  const char quote = value.find('"') == std::string_view::npos ? '"' : '\'';
  std::string written(1, ' ');
  written.append(name).append(1, '=').append(1, quote).append(value).append(1, quote);
  return written;
}

}  // namespace

// Enters the tag's declarations in namespaces_ at this depth as well as writing them, so Start
// must call it before it asks about any name. Attributes that declare nothing are left out.
std::string OdsRowsLayout::Declarations(std::string_view tag, int depth) {
  std::string written;
  ForEachTagAttribute(tag, [&](std::string_view attribute, std::string_view value) {
    if (!namespaces_.Declare(attribute, value, depth)) return true;
    if (value.find('&') != std::string_view::npos) {
      throw InputError(where_ + ": the namespace " + std::string(attribute) +
                       " is written with character references, which this reader does not "
                       "follow");
    }
    // A namespace not read stands for itself only in that it is none of those read.
    const bool read = OdsNamespaces::SpaceOf(value) != OdsSpace::Other;
    // The prefix is declared again even when its namespace is not read. Left out, it would take on
    // whatever an outer element had bound it to.
    written += Attribute(attribute, read ? value : "x");
    return true;
  });
  return written;
}

RowsLayout::Tag OdsRowsLayout::Start(std::string_view tag, std::string_view name, bool empty,
                                     int depth) {
  // The element's own declarations are in scope for its name and attributes.
  std::string written(1, '<');
  written.append(name).append(Declarations(tag, depth));
  Tag kind = Tag::Other;
  bool table = false;
  if (!inSpreadsheet_) {
    inSpreadsheet_ = namespaces_.Is(name, OdsSpace::Office, "spreadsheet");
  } else if (namespaces_.Is(name, OdsSpace::Table, "table")) {
    // An empty table still gives RowsBegin, but it is neither counted nor pushed, so End never
    // answers RowsEnd for it.
    if (tableDepth_ == 0) {
      kind = Tag::RowsBegin;
      ForEachTagAttribute(tag, [&](std::string_view attribute, std::string_view value) {
        if (!namespaces_.IsAttribute(attribute, OdsSpace::Table, "name")) return true;
        written += Attribute(attribute, value);
        return false;
      });
    }
    table = !empty;
    if (table) ++tableDepth_;
  } else if (tableDepth_ == 1 && namespaces_.Is(name, OdsSpace::Table, "table-row")) {
    kind = Tag::Row;
    rowCount_ = 1;
    rowCountKnown_ = true;
    ForEachTagAttribute(tag, [&](std::string_view attribute, std::string_view value) {
      if (!namespaces_.IsAttribute(attribute, OdsSpace::Table, "number-rows-repeated")) {
        return true;
      }
      // A count holding a reference is not decoded: rowCount_ stays 1, and CountRow then marks the
      // row numbers as unknown.
      rowCountKnown_ = value.find('&') == std::string_view::npos;
      if (rowCountKnown_) rowCount_ = OdsRepeatCount(value, kMostSheetRows);
      return false;
    });
  }
  // Neither stays open around the rows, so neither goes into open_, and their declarations end
  // here.
  if (empty || kind == Tag::Row) {
    namespaces_.End(depth);
    return kind;
  }
  written += ">";
  // The 3 stands for the "</" and ">" of the end tag, so openBytes_ is the length of Before() and
  // After() together: "<a>" and "</a>" make 3 + 1 + 3 = 7.
  openBytes_ += written.size() + name.size() + 3;
  if (openBytes_ > kMostAroundBytes) {
    throw InputError(where_ + ": the elements around its rows come to more than " +
                     SizeText(kMostAroundBytes) + ", which no spreadsheet's do");
  }
  open_.push_back({std::move(written), std::string(name), depth, table});
  return kind;
}

RowsLayout::Tag OdsRowsLayout::End(std::string_view /*name*/, int depth) {
  Tag kind = Tag::Other;
  // Rows were never pushed, so the depth tells whether this end tag closes the innermost element
  // kept.
  if (!open_.empty() && open_.back().depth == depth) {
    const Open& open = open_.back();
    if (open.table && --tableDepth_ == 0) kind = Tag::RowsEnd;
    openBytes_ -= open.tag.size() + open.name.size() + 3;
    open_.pop_back();
  }
  namespaces_.End(depth);
  return kind;
}

void OdsRowsLayout::CountRow(std::string_view /*tag*/) {
  // Once a count is not known, no row number after it is.
  rowKnown_ = rowKnown_ && rowCountKnown_;
  lastRow_ = std::min(lastRow_ + rowCount_, kMostSheetRows);
}

std::string OdsRowsLayout::Before() const {
  std::string before;
  for (const Open& open : open_) before += open.tag;
  return before;
}

std::string OdsRowsLayout::After() const {
  std::string after;
  // Innermost first, so that Before(), whole rows and After() make a well-formed document.
  std::for_each(open_.rbegin(), open_.rend(),
                [&after](const Open& open) { after += "</" + open.name + ">"; });
  return after;
}

}  // namespace depreciation
