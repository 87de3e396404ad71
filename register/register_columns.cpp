// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_columns.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "csv/decimal_comma.h"
#include "io/io_errors.h"
#include "schedule/errors.h"
#include "schedule/field_names.h"
#include "schedule/int16_conversions.h"
#include "schedule/text_scan.h"
#include "sheets/cell_values.h"
#include "text/utf8_text.h"

namespace depreciation {
namespace {

std::string Normalised(std::string_view heading) {
  std::string lower(TrimBlanks(heading));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

RegisterColumns::RegisterColumns(const CsvRecord& headings, std::string_view place,
                                 RegisterDialect dialect, const ExtraColumns& extra)
    : dialect_(dialect), fieldCount_(headings.fields.size()) {
  const std::string where = std::string(place) + ":" + DecimalText(headings.line) + ": ";
  if (!headings.fault.empty()) throw UsageError(where + "the headings: " + headings.fault);
  struct Wanted {
    std::array<std::string_view, 2> names;
    bool asked = true;
    std::optional<std::size_t> column;
  };
  const std::string groupName = extra.groupHeading ? Normalised(*extra.groupHeading) : "";
  std::array<Wanted, 9> wanted{{{{"asset", ""}, true, {}},
                                {{"purchase date", ""}, true, {}},
                                {{"value", ""}, true, {}},
                                {{"life", "lifetime(year)"}, true, {}},
                                {{"residual", ""}, true, {}},
                                {{"disposal date", ""}, true, {}},
                                {{"expense account", ""}, extra.accounts, {}},
                                {{"accumulated account", ""}, extra.accounts, {}},
                                {{groupName, ""}, extra.groupHeading.has_value(), {}}}};
  for (std::size_t column = 0; column < headings.fields.size(); ++column) {
    const std::string& heading = headings.fields[column];
    if (!IsValidUtf8(heading)) {
      throw UsageError(where + "heading " + Quoted(heading) + " is not valid UTF-8");
    }
    const std::string name = Normalised(heading);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      Wanted& field = wanted[i];
      if (!field.asked || name.empty() || (name != field.names[0] && name != field.names[1])) {
        continue;
      }
      // The group may be any column, one of those above too.
      if (i + 1 == wanted.size()) groupHeading_ = TrimBlanks(heading);
      if (field.column) {
        throw UsageError(where + "heading " + Quoted(heading) +
                         " names a column that an earlier heading names already");
      }
      field.column = column;
    }
  }
  constexpr std::array<std::string_view, 3> kRequired{"Asset", "Purchase Date", "Value"};
  for (std::size_t i = 0; i < kRequired.size(); ++i) {
    if (!wanted[i].column) {
      throw UsageError(where + "no heading " + Quoted(kRequired[i]) +
                       " (the headings are Asset, Purchase Date, Value and optionally Life)");
    }
  }
  asset_ = *wanted[0].column;
  purchaseDate_ = *wanted[1].column;
  value_ = *wanted[2].column;
  lifeTime_ = wanted[3].column;
  residual_ = wanted[4].column;
  disposalDate_ = wanted[5].column;
  expenseAccount_ = wanted[6].column;
  accumulatedAccount_ = wanted[7].column;
  group_ = wanted[8].column;
  if (extra.groupHeading && !group_) {
    throw UsageError(where + "--group-by: no heading " + Quoted(*extra.groupHeading));
  }
  if (!lifeTime_) {
    std::string found;
    for (const std::string& heading : headings.fields) {
      found += (found.empty() ? "" : ", ") + Quoted(heading);
    }
    warning_ = where +
               "warning: no heading \"Life\" or \"LifeTime(Year)\", so every asset's life is " +
               std::string(kDefaultLifeTimeText) + " years (the headings are " + found + ")";
  }
}

void RegisterColumns::Extract(const CsvRecord& record, AssetRecord& asset) const {
  const auto& fields = record.fields;
  asset.line = record.line;
  asset.name = asset_ < fields.size() ? fields[asset_] : std::string();
  // A malformed record's group, where it has the field, still shows in a report.
  if (group_) asset.group = *group_ < fields.size() ? fields[*group_] : std::string();
  asset.fault.reset();
  asset.faultOfTheFile = false;
  asset.recordCount = 1;
  switch (record.faultKind) {
    case CsvFault::None:
      break;
    case CsvFault::Malformed:
      asset.fault = "malformed record: " + record.fault;
      return;
    case CsvFault::UnterminatedQuote:
      // Every line it took in could have been a record of its own.
      asset.recordCount = record.lineCount;
      [[fallthrough]];
    case CsvFault::TooLong:
      asset.fault = record.fault;
      asset.faultOfTheFile = true;
      return;
  }
  if (fields.size() != fieldCount_) {
    asset.fault = "malformed record: " + DecimalText(static_cast<std::int64_t>(fields.size())) +
                  " fields, but " + DecimalText(static_cast<std::int64_t>(fieldCount_)) +
                  " headings";
    return;
  }
  if (!std::all_of(fields.begin(), fields.end(), IsValidUtf8)) {
    asset.fault = "malformed record: not valid UTF-8";
    return;
  }
  asset.purchaseDate = fields[purchaseDate_];
  asset.value = fields[value_];
  asset.lifeTime = lifeTime_ ? fields[*lifeTime_] : std::string(kDefaultLifeTimeText);
  asset.residual = residual_ ? fields[*residual_] : std::string();
  asset.disposalDate = disposalDate_ ? fields[*disposalDate_] : std::string();
  if (expenseAccount_) asset.expenseAccount = fields[*expenseAccount_];
  if (accumulatedAccount_) asset.accumulatedAccount = fields[*accumulatedAccount_];
  if (const auto date = IsoDateAsDayFirst(TrimBlanks(asset.purchaseDate), false)) {
    asset.purchaseDate = *date;
  }
  if (const auto date = IsoDateAsDayFirst(TrimBlanks(asset.disposalDate), false)) {
    asset.disposalDate = *date;
  }
  if (dialect_.decimalComma) {
    if (!DecimalCommaText(kValueField, asset.value, asset) ||
        !DecimalCommaText(kLifeTimeField, asset.lifeTime, asset)) {
      return;
    }
    if (!TrimBlanks(asset.residual).empty()) {
      DecimalCommaText(kResidualField, asset.residual, asset);
    }
  }
}

bool RegisterColumns::DecimalCommaText(std::string_view field, std::string& text,
                                       AssetRecord& asset) {
  if (auto point = DecimalCommaAsPoint(text)) {
    text = std::move(*point);
    return true;
  }
  asset.fault =
      std::string(field) + ": " + Quoted(text) + " is not a number with a decimal comma (1.234,56)";
  return false;
}

bool RegisterColumns::ReadCell(const SheetRecord& record, std::size_t column,
                               std::string_view field, CellNeed need, std::string& text,
                               AssetRecord& asset) const {
  const SheetCell& cell = record.cells[column];
  if (cell.kind == SheetCellKind::Other) {
    asset.fault = std::string(field) + ": cell " +
                  CellReference(static_cast<long>(column), record.row) + " holds " + cell.text +
                  (need == CellNeed::Date ? ", not a date" : ", not a number");
    return false;
  }
  text = cell.text.Copy();
  if (cell.kind != SheetCellKind::Text)
    return true;  // a number or a date in the calculation's form
  if (need == CellNeed::Date) {
    if (const auto date = IsoDateAsDayFirst(TrimBlanks(text), false)) text = *date;
    return true;
  }
  return !dialect_.decimalComma || (field == kResidualField && TrimBlanks(text).empty()) ||
         DecimalCommaText(field, text, asset);
}

void RegisterColumns::Extract(const SheetRecord& record, AssetRecord& asset) const {
  const auto& cells = record.cells;
  asset.line = record.row;
  asset.name = asset_ < cells.size() ? cells[asset_].text.Copy() : std::string();
  // A row may end before its last cells; the record is reused, so a missing cell is empty.
  const auto cellText = [&cells](const std::optional<std::size_t>& column) {
    return column && *column < cells.size() ? cells[*column].text.Copy() : std::string();
  };
  asset.group = cellText(group_);
  asset.expenseAccount = cellText(expenseAccount_);
  asset.accumulatedAccount = cellText(accumulatedAccount_);
  asset.fault.reset();
  asset.faultOfTheFile = false;
  asset.recordCount = 1;
  if (!record.fault.empty()) {
    asset.fault = "malformed record: " + record.fault;
    return;
  }
  // In the order the calculation reads them, so a fault is the one its error would be.
  if (!ReadCell(record, value_, kValueField, CellNeed::Number, asset.value, asset) ||
      !ReadCell(record, purchaseDate_, kPurchaseDateField, CellNeed::Date, asset.purchaseDate,
                asset)) {
    return;
  }
  if (lifeTime_) {
    if (!ReadCell(record, *lifeTime_, kLifeTimeField, CellNeed::Number, asset.lifeTime, asset)) {
      return;
    }
  } else {
    asset.lifeTime = std::string(kDefaultLifeTimeText);
  }
  asset.residual.clear();
  asset.disposalDate.clear();
  if (residual_ &&
      !ReadCell(record, *residual_, kResidualField, CellNeed::Number, asset.residual, asset)) {
    return;
  }
  if (disposalDate_) {
    ReadCell(record, *disposalDate_, kDisposalDateField, CellNeed::Date, asset.disposalDate, asset);
  }
}

}  // namespace depreciation
