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

// The asset's text of a number field, and where the cell's own text is kept when --decimal-comma
// rewrites it.
std::string& NumberText(std::string_view field, AssetRecord& asset) {
  // For number fields only: a field not listed gets the proceeds, so a new number field needs a
  // line both here and in CellTextOf.
  if (field == kValueField) return asset.value;
  if (field == kLifeTimeField) return asset.lifeTime;
  if (field == kResidualField) return asset.residual;
  if (field == kOpeningYearField) return asset.openingYear;
  if (field == kOpeningAccumulatedField) return asset.openingAccumulated;
  return asset.proceeds;
}

// Must pair the fields as NumberText does, or a cell's own text would be kept under another field.
std::string& CellTextOf(std::string_view field, AssetRecord& asset) {
  auto& texts = asset.cellTexts;
  if (field == kValueField) return texts.value;
  if (field == kLifeTimeField) return texts.lifeTime;
  if (field == kResidualField) return texts.residual;
  if (field == kOpeningYearField) return texts.openingYear;
  if (field == kOpeningAccumulatedField) return texts.openingAccumulated;
  return texts.proceeds;
}

// Headings are compared in this form, so " Useful Life " and "USEFUL LIFE" are the same. The
// characters are taken as unsigned because std::tolower is undefined for negative values other
// than EOF.
std::string Normalised(std::string_view heading) {
  std::string lower(TrimBlanks(heading));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

// Case and blanks around the word do not matter: " None " counts too.
bool IsNeverDepreciated(std::string_view life) { return Normalised(life) == "none"; }

// Replaces whole words outside quotes in one pass, so a heading put in is not searched again. With
// the field Value headed VALUE, the message Value: "Value" becomes VALUE: "Value": the quoted text
// is the register's own and stays.
std::string NamedByHeadings(std::string_view message, const std::vector<FieldHeading>& headings) {
  if (headings.empty()) return std::string(message);
  const auto isWordCharacter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)); };
  std::string named;
  named.reserve(message.size());
  bool quoted = false;
  for (std::size_t at = 0; at < message.size();) {
    const char c = message[at];
    if (quoted) {
      named += c;
      // The character after a backslash is copied along with it, so an escaped quote does not end
      // the quoted text.
      if (c == '\\' && at + 1 < message.size()) named += message[++at];
      if (c == '"') quoted = false;
      ++at;
      continue;
    }
    if (c == '"') quoted = true;
    // Looks at the message, not at what has been written, so replacements before this place do not
    // change what counts as a word.
    const bool wordStart = at == 0 || !isWordCharacter(message[at - 1]);
    // The first heading that fits wins. The comparison comes before message[end] is read: a field
    // running past the message compares unequal, so the index stays in range. A field that ends in
    // a sign, such as a bracket, needs no word boundary after it.
    const auto found = std::find_if(headings.begin(), headings.end(), [&](const FieldHeading& h) {
      const std::size_t end = at + h.field.size();
      return wordStart && message.substr(at, h.field.size()) == h.field &&
             (end == message.size() || !isWordCharacter(message[end]) ||
              !isWordCharacter(h.field.back()));
    });
    if (found != headings.end()) {
      named += found->heading;
      at += found->field.size();
    } else {
      named += c;
      ++at;
    }
  }
  return named;
}

// Finds each field's column once, so that both Extract methods only look up indexes. The first
// fault found is thrown as a UsageError that begins with the place and line of the headings.
RegisterColumns::RegisterColumns(const CsvRecord& headings, std::string_view place,
                                 RegisterDialect dialect, const ExtraColumns& extra)
    : dialect_(dialect), fieldCount_(headings.fields.size()), life_(extra.life) {
  const std::string where = std::string(place) + ":" + DecimalText(headings.line) + ": ";
  if (!headings.fault.empty()) throw UsageError(where + "the headings: " + headings.fault);
  struct Wanted {
    // Lower case, as Normalised gives them. A field with fewer names leaves the rest of the array
    // empty, which is why a blank heading is passed over below: it would match them.
    std::array<std::string_view, 5> names;
    // When false, a column with that heading is left alone, as if the register did not have it.
    bool asked = true;
    std::optional<std::size_t> column;
    std::string_view field;  // the calculation's name for it, where it has one
  };
  // The table below holds only a view of this string, so it must live as long as the table does.
  const std::string groupName = extra.groupHeading ? Normalised(*extra.groupHeading) : "";
  // The order must be that of the rows in `wanted`, and the first three must stay in the order of
  // kRequired.
  enum Index : std::size_t {
    kAsset,
    kPurchaseDate,
    kValue,
    kLife,
    kResidual,
    kDisposalDate,
    kInService,
    kOpeningYear,
    kOpeningAccumulated,
    kProceeds,
    kExpenseAccount,
    kAccumulatedAccount,
    kAssetAccount,
    kProceedsAccount,
    kGroup,
    kWantedCount
  };
  std::array<Wanted, kWantedCount> wanted{{
      {{"asset"}, true, {}, {}},
      {{"purchase date"}, true, {}, kPurchaseDateField},
      {{"value"}, true, {}, kValueField},
      {{"life", "lifetime(year)", "life (years)", "useful life", "useful life (years)"},
       true,
       {},
       kLifeTimeField},
      {{"residual"}, true, {}, kResidualField},
      {{"disposal date"}, true, {}, kDisposalDateField},
      {{"in service", "in service date"}, true, {}, kInServiceField},
      {{"opening year"}, true, {}, kOpeningYearField},
      {{"opening accumulated"}, true, {}, kOpeningAccumulatedField},
      {{"proceeds"}, true, {}, kProceedsField},
      {{"expense account"}, extra.accounts, {}, {}},
      {{"accumulated account"}, extra.accounts, {}, {}},
      {{"asset account"}, extra.accounts, {}, {}},
      {{"proceeds account"}, extra.accounts, {}, {}},
      {{groupName}, extra.groupHeading.has_value(), {}, {}},
  }};
  for (std::size_t column = 0; column < headings.fields.size(); ++column) {
    const std::string& heading = headings.fields[column];
    // Checked for every heading, also for columns that are not used.
    if (!IsValidUtf8(heading)) {
      throw UsageError(where + "heading " + Quoted(heading) + " is not valid UTF-8");
    }
    const std::string name = Normalised(heading);
    // Goes on after a match, because one column can be both a field and the group.
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      Wanted& field = wanted[i];
      if (!field.asked || name.empty() ||
          std::find(field.names.begin(), field.names.end(), name) == field.names.end()) {
        continue;
      }
      // The group may be any column, one of those above too.
      if (i == kGroup) groupHeading_ = TrimBlanks(heading);
      // Two spellings of one field clash as well: "Life" beside "Useful Life" is refused, since
      // neither could be preferred.
      if (field.column) {
        throw UsageError(where + "heading " + Quoted(heading) +
                         " names a column that an earlier heading names already");
      }
      field.column = column;
      // Compared exactly, case included, so a heading that differs from the field's name only in
      // case is noted too and messages repeat it as the register writes it.
      if (!field.field.empty() && TrimBlanks(heading) != field.field) {
        fieldHeadings_.push_back({field.field, std::string(TrimBlanks(heading))});
      }
    }
  }
  constexpr std::array<std::string_view, 3> kRequired{"Asset", "Purchase Date", "Value"};
  for (std::size_t i = 0; i < kRequired.size(); ++i) {
    if (!wanted[i].column) {
      throw UsageError(where + "no heading " + Quoted(kRequired[i]) +
                       " (the headings are Asset, Purchase Date, Value and Life)");
    }
  }
  // These three can be taken without a check because the loop above has thrown if one is missing.
  // The others stay optional and are looked at where they are used.
  asset_ = *wanted[kAsset].column;
  purchaseDate_ = *wanted[kPurchaseDate].column;
  value_ = *wanted[kValue].column;
  lifeTime_ = wanted[kLife].column;
  residual_ = wanted[kResidual].column;
  disposalDate_ = wanted[kDisposalDate].column;
  inService_ = wanted[kInService].column;
  openingYear_ = wanted[kOpeningYear].column;
  openingAccumulated_ = wanted[kOpeningAccumulated].column;
  proceeds_ = wanted[kProceeds].column;
  expenseAccount_ = wanted[kExpenseAccount].column;
  accumulatedAccount_ = wanted[kAccumulatedAccount].column;
  assetAccount_ = wanted[kAssetAccount].column;
  proceedsAccount_ = wanted[kProceedsAccount].column;
  group_ = wanted[kGroup].column;
  // Asked for by name, the group's column must be there; without the option an empty group_ is
  // normal.
  if (extra.groupHeading && !group_) {
    throw UsageError(where + "--group-by: no heading " + Quoted(*extra.groupHeading));
  }
  // A life from the option is enough, with or without a column.
  if (!lifeTime_ && !life_) {
    std::string found;
    for (const std::string& heading : headings.fields) {
      found += (found.empty() ? "" : ", ") + Quoted(heading);
    }
    // A complete run never rests on a guessed life.
    throw UsageError(where +
                     "no life column (a heading \"Life\", \"LifeTime(Year)\", \"Life (years)\", "
                     "\"Useful Life\" or \"Useful Life (years)\"; the headings are " +
                     found + "); --life YEARS gives every asset one life");
  }
  // Without a column there is no heading to name, so messages about the life name the option it
  // came from.
  if (!lifeTime_) fieldHeadings_.push_back({kLifeTimeField, std::string(kLifeOption)});
}

// The view returned points into fieldHeadings_ or is `field` itself, so it is good only as long as
// what it points to.
std::string_view RegisterColumns::HeadingOf(std::string_view field) const {
  const auto named =
      std::find_if(fieldHeadings_.begin(), fieldHeadings_.end(),
                   [&](const FieldHeading& heading) { return heading.field == field; });
  return named != fieldHeadings_.end() ? std::string_view(named->heading) : field;
}

// A life in the register goes before the one from the option, which fills only what is blank.
void RegisterColumns::LifeText(std::string& text) const {
  if (life_ && TrimBlanks(text).empty()) text = *life_;
}

void RegisterColumns::Extract(const CsvRecord& record, AssetRecord& asset) const {
  const auto& fields = record.fields;
  asset.line = record.line;
  // Taken before any fault is looked at, so that a failure can name the asset. The index is
  // checked because a malformed record may have fewer fields than headings.
  asset.name = asset_ < fields.size() ? fields[asset_] : std::string();
  // A malformed record's group, where it has the field, still shows in a report.
  if (group_) asset.group = *group_ < fields.size() ? fields[*group_] : std::string();
  // The record may have held another asset, so what a fault sets is set back first.
  asset.fault.reset();
  asset.faultOfTheFile = false;
  asset.recordCount = 1;
  asset.cellTexts = {};
  switch (record.faultKind) {
    case CsvFault::None:
      break;
    case CsvFault::Malformed:
      asset.fault = "malformed record: " + record.fault;
      return;
    // Falls through to the next case: the count is set here, the fault and its mark there.
    case CsvFault::UnterminatedQuote:
      // Every line it took in could have been a record of its own.
      asset.recordCount = record.lineCount;
      [[fallthrough]];
    case CsvFault::TooLong:
      asset.fault = record.fault;
      // Makes WorkOutAsset report the line alone and count recordCount failures instead of one.
      asset.faultOfTheFile = true;
      return;
  }
  // From here on each column found in the headings is a valid index into the fields, which is why
  // the lines below do not check it.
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
  const auto fieldAt = [&fields](const std::optional<std::size_t>& column) {
    return column ? fields[*column] : std::string();
  };
  asset.lifeTime = fieldAt(lifeTime_);
  LifeText(asset.lifeTime);
  asset.residual = fieldAt(residual_);
  asset.disposalDate = fieldAt(disposalDate_);
  asset.inService = fieldAt(inService_);
  asset.openingYear = fieldAt(openingYear_);
  asset.openingAccumulated = fieldAt(openingAccumulated_);
  asset.proceeds = fieldAt(proceeds_);
  if (expenseAccount_) asset.expenseAccount = fields[*expenseAccount_];
  if (accumulatedAccount_) asset.accumulatedAccount = fields[*accumulatedAccount_];
  if (assetAccount_) asset.assetAccount = fields[*assetAccount_];
  if (proceedsAccount_) asset.proceedsAccount = fields[*proceedsAccount_];
  // An ISO date such as 2024-03-31 is put day first. Other text is left as it is, for the
  // calculation to read or refuse.
  if (const auto date = IsoDateAsDayFirst(TrimBlanks(asset.purchaseDate), false)) {
    asset.purchaseDate = *date;
  }
  if (const auto date = IsoDateAsDayFirst(TrimBlanks(asset.disposalDate), false)) {
    asset.disposalDate = *date;
  }
  if (const auto date = IsoDateAsDayFirst(TrimBlanks(asset.inService), false)) {
    asset.inService = *date;
  }
  if (dialect_.decimalComma) {
    // Stops at the first text that is no such number, leaving its fault in place; a later one
    // would overwrite it. A life of "none" is passed by, as it is no number.
    if (!DecimalCommaText(HeadingOf(kValueField), asset.value, asset.cellTexts.value, asset) ||
        (!IsNeverDepreciated(asset.lifeTime) &&
         !DecimalCommaText(HeadingOf(kLifeTimeField), asset.lifeTime, asset.cellTexts.lifeTime,
                           asset))) {
      return;
    }
    // A blank amount stays blank: not given.
    for (const std::string_view field :
         {kResidualField, kOpeningAccumulatedField, kProceedsField}) {
      std::string& text = NumberText(field, asset);
      if (!TrimBlanks(text).empty() &&
          !DecimalCommaText(HeadingOf(field), text, CellTextOf(field, asset), asset)) {
        return;
      }
    }
  }
}

// On success `text` holds the number with a point and `cellText` what the register had, for
// messages to quote. On failure both stay as they were and the fault is set.
bool RegisterColumns::DecimalCommaText(std::string_view field, std::string& text,
                                       std::string& cellText, AssetRecord& asset) {
  if (auto point = DecimalCommaAsPoint(text)) {
    // Moved away first, since the next line overwrites it.
    cellText = std::move(text);
    text = std::move(*point);
    return true;
  }
  asset.fault =
      std::string(field) + ": " + Quoted(text) + " is not a number with a decimal comma (1.234,56)";
  return false;
}

// Reads one cell into `text`. False means that asset.fault is set and the caller must stop reading
// the row.
bool RegisterColumns::ReadCell(const SheetRecord& record, std::size_t column,
                               std::string_view field, CellNeed need, std::string& text,
                               AssetRecord& asset) const {
  const SheetCell& cell = record.cells[column];
  // A cell that holds neither text, a number nor a date is refused here, named by its heading and
  // its reference in the sheet, which helps more than its text would.
  if (cell.kind == SheetCellKind::Other) {
    asset.fault = std::string(HeadingOf(field)) + ": cell " +
                  CellReference(static_cast<long>(column), record.row) + " holds " + cell.text +
                  (need == CellNeed::Date ? ", not a date" : ", not a number");
    return false;
  }
  text = cell.text.Copy();
  if (cell.kind != SheetCellKind::Text)
    return true;  // a number or a date in the calculation's form
  if (need == CellNeed::Date) {
    // Only a date typed as text needs this.
    if (const auto date = IsoDateAsDayFirst(TrimBlanks(text), false)) text = *date;
    return true;
  }
  // A blank cell beside the value's stays blank: not given; a life of none is no number.
  if (!dialect_.decimalComma || (field != kValueField && TrimBlanks(text).empty()) ||
      (field == kLifeTimeField && IsNeverDepreciated(text))) {
    return true;
  }
  // Reached only by cells of text: a number cell has a point already, and reading it as a decimal
  // comma would refuse or change it.
  return DecimalCommaText(HeadingOf(field), text, CellTextOf(field, asset), asset);
}

void RegisterColumns::Extract(const SheetRecord& record, AssetRecord& asset) const {
  const auto& cells = record.cells;
  asset.line = record.row;
  asset.name = asset_ < cells.size() ? cells[asset_].text.Copy() : std::string();
  // A row may end before its last cells; the record is reused, so a missing cell is empty.
  const auto cellText = [&cells](const std::optional<std::size_t>& column) {
    // A column the register does not have and a cell past the end of the row both give empty text.
    return column && *column < cells.size() ? cells[*column].text.Copy() : std::string();
  };
  asset.group = cellText(group_);
  asset.expenseAccount = cellText(expenseAccount_);
  asset.accumulatedAccount = cellText(accumulatedAccount_);
  asset.assetAccount = cellText(assetAccount_);
  asset.proceedsAccount = cellText(proceedsAccount_);
  asset.fault.reset();
  asset.faultOfTheFile = false;
  asset.recordCount = 1;
  asset.cellTexts = {};
  // Looked at only after the name, group and accounts are taken, so a failed row still has them.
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
  // Without this, a row that has no such cell would keep the life of the asset read before it.
  asset.lifeTime.clear();
  if (lifeTime_ && *lifeTime_ < cells.size() &&
      !ReadCell(record, *lifeTime_, kLifeTimeField, CellNeed::Number, asset.lifeTime, asset)) {
    return;
  }
  // After the cell is read, so a missing or blank life takes the option's.
  LifeText(asset.lifeTime);
  // The columns after the life, in the order they are read.
  struct Optional {
    // References, so the table copies nothing and ReadCell writes straight into the asset.
    const std::optional<std::size_t>& column;
    std::string_view field;
    CellNeed need;
    std::string& text;
  };
  for (const Optional& optional :
       {Optional{residual_, kResidualField, CellNeed::Number, asset.residual},
        Optional{disposalDate_, kDisposalDateField, CellNeed::Date, asset.disposalDate},
        Optional{inService_, kInServiceField, CellNeed::Date, asset.inService},
        Optional{openingYear_, kOpeningYearField, CellNeed::Number, asset.openingYear},
        Optional{openingAccumulated_, kOpeningAccumulatedField, CellNeed::Number,
                 asset.openingAccumulated},
        Optional{proceeds_, kProceedsField, CellNeed::Number, asset.proceeds}}) {
    // Cleared even where the column is missing, for the same reason as the life above.
    optional.text.clear();
    // The first fault ends the reading. Texts after it may still be those of an earlier asset,
    // which does no harm as WorkOutAsset turns to the fault before it reads any of them.
    if (optional.column && *optional.column < cells.size() &&
        !ReadCell(record, *optional.column, optional.field, optional.need, optional.text, asset)) {
      return;
    }
  }
}

}  // namespace depreciation
