// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/asset_messages.h"

#include <array>
#include <string_view>

#include "csv/decimal_comma.h"
#include "schedule/field_names.h"

namespace depreciation {
namespace {

// The first quoting of `read` after the field's name ("Value: \"5.5\"", "Value \"5.5\"") quotes
// `cell` instead.
void QuoteCellText(std::string& message, std::string_view field, const std::string& read,
                   const std::string& cell) {
  // Both separators are tried in turn and the search ends at the first hit, so at most one quoting
  // per call is changed.
  for (const std::string_view between : {": ", " "}) {
    // The field's name is part of the searched text, so the same digits quoted for another field
    // stay as they are: for Value, a read "5.5" with the cell "5,5" changes only the quoting that
    // follows "Value".
    const std::string quotedRead = std::string(field) + std::string(between) + Quoted(read);
    const std::size_t at = message.find(quotedRead);
    if (at != std::string::npos) {
      message.replace(at, quotedRead.size(),
                      std::string(field) + std::string(between) + Quoted(cell));
      return;
    }
  }
}

}  // namespace

std::string AssetErrorMessage(const AssetRecord& asset, const ScheduleError& error) {
  std::string message = error.what();
  // Each field is paired with pointers to the text as read and the text of its cell; both belong
  // to the asset, which outlives the loop.
  const std::array<std::pair<std::string_view, std::pair<const std::string*, const std::string*>>,
                   6>
      numbers{{{kValueField, {&asset.value, &asset.cellTexts.value}},
               {kLifeTimeField, {&asset.lifeTime, &asset.cellTexts.lifeTime}},
               {kResidualField, {&asset.residual, &asset.cellTexts.residual}},
               {kOpeningYearField, {&asset.openingYear, &asset.cellTexts.openingYear}},
               {kOpeningAccumulatedField,
                {&asset.openingAccumulated, &asset.cellTexts.openingAccumulated}},
               {kProceedsField, {&asset.proceeds, &asset.cellTexts.proceeds}}}};
  for (const auto& [field, texts] : numbers) {
    const auto& [read, cell] = texts;
    // An empty cell text means there is nothing to put back, and the message keeps the text as
    // read.
    if (!cell->empty()) QuoteCellText(message, field, *read, *cell);
  }
  // Under --decimal-comma every text with a comma was rewritten or refused before, so a comma here
  // means the option was not given.
  const std::string* blamed = error.Field() == InputField::Value      ? &asset.value
                              : error.Field() == InputField::LifeTime ? &asset.lifeTime
                              : error.Field() == InputField::Residual ? &asset.residual
                                                                      : nullptr;
  // Fields other than these three leave the pointer null, so it is tested before the comma is
  // looked for.
  if (error.Kind() == ErrorKind::Conversion && blamed != nullptr &&
      blamed->find(',') != std::string::npos) {
    // A comma alone is not enough: the hint is added only if the whole text converts, and
    // otherwise the message stays as it is.
    if (const auto point = DecimalCommaAsPoint(*blamed)) {
      message += " (with --decimal-comma it reads as " + *point + ")";
    }
  }
  return message;
}

}  // namespace depreciation
