// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_batch.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <numeric>
#include <utility>

#include "register/asset_messages.h"
#include "register/output_columns.h"
#include "register/schedule_rows.h"
#include "schedule/calculate_schedule.h"
#include "schedule/calendar_date.h"
#include "schedule/errors.h"
#include "schedule/field_names.h"
#include "schedule/int16_conversions.h"
#include "schedule/text_scan.h"

namespace depreciation {
namespace {

// A message besides its prefix and file name: names are cut short in messages.
constexpr std::size_t kMessageBytes = 200;

// Begins a message line with the prefix, the file name and the record's line, as in
// "assets.csv:12: ". The caller adds the text, the newline and the count of failures. The bytes
// charged are an estimate taken in advance, with kMessageBytes standing for the rest of the line,
// so that messages alone can fill a part too.
void ReportPlace(const BatchSettings& settings, const AssetRecord& asset, BatchResult& result) {
  std::string& out = result.messages;
  result.bytes += settings.messagePrefix.size() + settings.fileName.size() + kMessageBytes;
  out += settings.messagePrefix;
  out += settings.fileName;
  out += ':';
  out += DecimalText(asset.line);
  out += ": ";
}

// An empty `kind` leaves out its "kind: " part, as for a cell the writer cannot hold. Adds one to
// `failed`, so an asset must be reported through here once at most.
void Report(const BatchSettings& settings, const AssetRecord& asset, std::string_view kind,
            std::string_view message, BatchResult& result) {
  ReportPlace(settings, asset, result);
  std::string& out = result.messages;
  out += "asset ";
  out += Quoted(asset.name);
  out += ": ";
  if (!kind.empty()) {
    out += kind;
    out += ": ";
  }
  out += NamedByHeadings(message, settings.fieldHeadings);
  out += '\n';
  ++result.failed;
}

// Rows are numbered from 1, not 0, as the loops over the list count them.
bool InYear(const BatchSettings& settings, const MemoryList& list, int position) {
  return !settings.year || list.Figures(position).year == *settings.year;
}

// How many of the list's rows are written.
std::size_t RowsWritten(const BatchSettings& settings, const MemoryList& list) {
  if (!settings.year) return static_cast<std::size_t>(list.Count());
  std::size_t count = 0;
  for (int position = 1; position <= list.Count(); ++position) {
    if (InYear(settings, list, position)) ++count;
  }
  return count;
}

// What `writer` cannot hold of the asset's cells, naming the cell; none when it holds them all.
// (A working is a short text of digits and signs, which every format holds.)
std::optional<std::string> CellProblem(const AssetRecord& asset, const BatchSettings& settings,
                                       const RowWriter& writer, const MemoryList& list,
                                       RowBatch& scratch) {
  // Spares a writer that takes every cell the walk over the rows.
  if (!writer.RefusesSomeCells()) return std::nullopt;
  // The writer's column 0 is the asset's name, so schedule column 0 is its column 1, and so on:
  // hence `column + 1` below.
  if (auto problem = writer.CellProblem(0, asset.name, std::nullopt)) {
    return std::string(kAssetColumn.heading) + ": " + *problem;
  }
  for (int position = 1; position <= list.Count(); ++position) {
    // A cell of a row that is not written cannot fail the asset.
    if (!InYear(settings, list, position)) continue;
    // Cleared for each row, so that Row(0) is the row at `position`. Its texts are borrowed from
    // the list, which must not change while they are looked at.
    scratch.Clear();
    AddScheduleCells(list, position, scratch, CellTexts::Borrowed);
    const RowView cells = scratch.Row(0);
    for (std::size_t column = 0; column < cells.size(); ++column) {
      if (auto problem = writer.CellProblem(column + 1, cells.Text(column), cells.Number(column))) {
        return std::string(kScheduleColumns[column].heading) + " of " + std::string(cells.Text(0)) +
               ": " + *problem;
      }
    }
  }
  return std::nullopt;
}

WideCents Wide(Amount amount) { return amount.Cents(); }

// "#,###.00" for a sum of any size.
std::string FormatWide(WideCents cents) {
  __extension__ using WideMagnitude = unsigned __int128;
  // Negated as an unsigned number, since the lowest signed value has no positive counterpart. The
  // digits are then taken from the last to the first and turned round at the end: -123456789 cents
  // builds "98.765,432,1-", which reads "-1,234,567.89".
  auto magnitude = static_cast<WideMagnitude>(cents);
  if (cents < 0) magnitude = WideMagnitude{0} - magnitude;
  std::string reversed;
  for (int place = 0; place < 2; ++place) {
    reversed += static_cast<char>('0' + static_cast<int>(magnitude % 10));
    magnitude /= 10;
  }
  reversed += '.';
  // Runs only while whole units are left, so 5 cents gives ".05", with no zero before the point.
  for (int digits = 0; magnitude > 0; ++digits) {
    if (digits > 0 && digits % 3 == 0) reversed += ',';
    reversed += static_cast<char>('0' + static_cast<int>(magnitude % 10));
    magnitude /= 10;
  }
  if (cents < 0) reversed += '-';
  return {reversed.rbegin(), reversed.rend()};
}

// Blank text means no date was given, which is no error; other text must be read by DateValue.
std::optional<Date> OptionalDate(const std::string& text, std::string_view field) {
  if (TrimBlanks(text).empty()) return std::nullopt;
  return DateValue(text, field);
}

// An asset never depreciated is read as the calculation reads an asset, in the same order, but
// has no residual, in-service date or opening balance to read.
void CheckNeverDepreciated(const AssetRecord& asset) {
  // Read for its check alone; the amount itself is not needed.
  static_cast<void>(ReadAmount(asset.value, kValueField));
  const Date purchase = DateValue(asset.purchaseDate, kPurchaseDateField);
  // Whatever is not blank is refused, a "0" too: these fields have no meaning without
  // depreciation.
  const auto refuse = [&](std::string_view field, const std::string& text) {
    if (TrimBlanks(text).empty()) return;
    throw ConversionError(std::string(field) + ": " + Quoted(text) + " is given, but " +
                          std::string(kLifeTimeField) +
                          " is \"none\": the asset is never depreciated");
  };
  refuse(kResidualField, asset.residual);
  // Compared as counts of days. A disposal on the day of purchase passes; only an earlier one
  // fails.
  if (const auto disposal = OptionalDate(asset.disposalDate, kDisposalDateField);
      disposal && std::chrono::sys_days{*disposal} < std::chrono::sys_days{purchase}) {
    throw ConversionError(std::string(kDisposalDateField) + ": " + Quoted(asset.disposalDate) +
                          " is before the purchase date " + DateText(purchase));
  }
  refuse(kInServiceField, asset.inService);
  refuse(kOpeningYearField, asset.openingYear);
  refuse(kOpeningAccumulatedField, asset.openingAccumulated);
}

// The year asked for may not be one whose figures are the earlier books'.
void CheckOpeningYear(const AssetRecord& asset, const BatchSettings& settings) {
  // Must run after CalculateAssetSchedule: the sum below takes each character for a digit without
  // looking. For an asset never depreciated the text is blank by then, as CheckNeverDepreciated
  // refuses any other.
  const std::string_view text = TrimBlanks(asset.openingYear);
  if (!settings.year || text.empty()) return;
  // Plain digits, as the calculation checked.
  const int label = std::accumulate(text.begin(), text.end(), 0,
                                    [](int sum, char c) { return sum * 10 + (c - '0'); });
  // With an opening year of 2023, asking for 2023 or 2022 fails and asking for 2024 passes.
  if (*settings.year <= label) {
    throw ConversionError(std::string(kOpeningYearField) + ": " + Quoted(asset.openingYear) +
                          ": the figures of " + DecimalText(*settings.year) +
                          " are the earlier books', up to the end of " +
                          std::string(kOpeningYearField));
  }
}

// What the disposal brought in: an amount of any sign, only beside a disposal date.
std::optional<Amount> ProceedsOf(const AssetRecord& asset) {
  if (TrimBlanks(asset.proceeds).empty()) return std::nullopt;
  // Read before the disposal date is looked at, so proceeds that cannot be read are reported as
  // that even where the date is missing too.
  const Amount proceeds = ReadAmount(asset.proceeds, kProceedsField);
  if (TrimBlanks(asset.disposalDate).empty()) {
    throw ConversionError(std::string(kProceedsField) + ": " + Quoted(asset.proceeds) +
                          " is given, but no " + std::string(kDisposalDateField));
  }
  return proceeds;
}

}  // namespace

// An upper bound from the text of the life alone, without working out a schedule: "5" gives 6, and
// "2.5" or a blank gives kLongest.
std::size_t MostRows(const AssetRecord& asset) {
  constexpr std::size_t kLongest = kLastYear - kFirstYear + 1;
  const std::string_view life = TrimBlanks(asset.lifeTime);
  if (IsNeverDepreciated(life)) return 0;
  std::size_t years = 0;
  // The limit of four characters also keeps the sum below small, at most 9999. Longer text takes
  // the longest schedule, even "00005".
  if (life.empty() || life.size() > 4) return kLongest;
  for (const char c : life) {
    if (c < '0' || c > '9') return kLongest;
    years = years * 10 + static_cast<std::size_t>(c - '0');
  }
  return std::min(years + 1, kLongest);
}

// Each amount is widened before it is added, so the addition runs in 128 bits.
void YearTotals::Add(const RowFigures& row) {
  broughtForward += Wide(row.broughtForward);
  depreciation += Wide(row.depreciation);
  accumulate += Wide(row.accumulate);
  carriedForward += Wide(row.carriedForward);
}

// Joins sums already made, such as those of another batch, without narrowing them in between.
void YearTotals::Add(const YearTotals& other) {
  broughtForward += other.broughtForward;
  depreciation += other.depreciation;
  accumulate += other.accumulate;
  carriedForward += other.carriedForward;
}

std::optional<std::string> YearTotals::Overflow() const {
  const std::array<std::pair<std::string_view, WideCents>, 4> sums{{
      {kScheduleColumns[kBroughtForward].heading, broughtForward},
      {kScheduleColumns[kDepreciation].heading, depreciation},
      {kScheduleColumns[kAccumulate].heading, accumulate},
      {kScheduleColumns[kCarriedForward].heading, carriedForward},
  }};
  for (const auto& [heading, sum] : sums) {
    // An amount is held as 64-bit cents, so the largest is 9223372036854775807 cents, or
    // 92,233,720,368,547,758.07. The columns are tried in order and the first one past either end
    // is the one reported.
    if (sum > std::numeric_limits<std::int64_t>::max() ||
        sum < std::numeric_limits<std::int64_t>::min()) {
      return std::string(heading) + ": the sum " + Quoted(FormatWide(sum)) +
             " is beyond the largest amount that can be held, " +
             FormatAmount(Amount::FromCents(std::numeric_limits<std::int64_t>::max()));
    }
  }
  return std::nullopt;
}

void YearTotals::AddRow(RowBatch& rows, bool withWorking) const {
  const auto amount = [&](WideCents sum) {
    // This narrowing keeps the figure only because Overflow has found none; a caller must ask it
    // first.
    const Amount figure = Amount::FromCents(static_cast<std::int64_t>(sum));
    rows.Add(FormatAmount(figure), figure.Cents());
  };
  rows.MarkTotal();
  // The cells go in by position, so the empty ones hold the places of columns that have no sum;
  // leaving one out would shift the sums after it.
  rows.Add("Total");
  rows.Add("");
  amount(broughtForward);
  rows.Add("");
  amount(depreciation);
  amount(accumulate);
  amount(carriedForward);
  if (withWorking) rows.Add("");
}

// An asset without proceeds is handed on with an amount of zero, so the holding does not tell
// "none given" from zero.
AssetHolding HoldingOf(const AssetFacts& facts) {
  return {facts.purchase, facts.value, facts.disposal, facts.openingAccumulated,
          facts.proceeds.value_or(Amount())};
}

// A copy, because CalculateAssetSchedule writes each asset's texts into the rules it is given,
// while the settings stay as they are.
CalculationRules BatchRules(const BatchSettings& settings) {
  CalculationRules rules = settings.rules;
  rules.recordWorkings = settings.explain;
  return rules;
}

// All five texts are set for each asset, blank ones too, so nothing of the asset before is left in
// `rules`.
void CalculateAssetSchedule(const AssetRecord& asset, ListItems& list, CalculationRules& rules) {
  if (IsNeverDepreciated(asset.lifeTime)) {
    // Cleared before the checks, so the rows of the asset before are gone even when a check
    // throws.
    list.Clear();
    CheckNeverDepreciated(asset);
    return;
  }
  FixedInputs inputs(asset.purchaseDate, asset.value, asset.lifeTime);
  rules.residual = asset.residual;
  rules.disposalDate = asset.disposalDate;
  rules.inServiceDate = asset.inService;
  rules.openingYear = asset.openingYear;
  rules.openingAccumulated = asset.openingAccumulated;
  CalculateSchedule(inputs, list, rules);
}

bool WorkOutAsset(const AssetRecord& asset, const BatchSettings& settings, CalculationRules& rules,
                  MemoryList& list, BatchResult& result, AssetFacts* facts) {
  // A record can stand for several: an unterminated quote that took in 40 lines counts as 40
  // assets here and as 40 failed below, which keeps the two counts in step.
  result.assets += static_cast<std::size_t>(asset.recordCount);
  // Such a fault is placed by its line only, without the asset's name, and does not go through
  // Report, which would count a single failure.
  if (asset.fault && asset.faultOfTheFile) {
    ReportPlace(settings, asset, result);
    result.messages += *asset.fault;
    result.messages += '\n';
    result.failed += static_cast<std::size_t>(asset.recordCount);
    return false;
  }
  if (asset.fault) {
    Report(settings, asset, KindName(ErrorKind::Conversion), *asset.fault, result);
    return false;
  }
  try {
    // The order decides which error is reported when an asset has several: the calculation's
    // first, then the opening year's, then the proceeds'.
    CalculateAssetSchedule(asset, list, rules);
    CheckOpeningYear(asset, settings);
    const std::optional<Amount> proceeds = ProceedsOf(asset);
    // Filled in only after the checks above have passed, so `facts` is to be used only when the
    // result is true.
    if (facts != nullptr) {
      facts->value = ReadAmount(asset.value, kValueField);
      facts->purchase = DateValue(asset.purchaseDate, kPurchaseDateField);
      facts->disposal = OptionalDate(asset.disposalDate, kDisposalDateField);
      facts->openingAccumulated =
          TrimBlanks(asset.openingAccumulated).empty()
              ? Amount()
              : ReadAmount(asset.openingAccumulated, kOpeningAccumulatedField);
      facts->proceeds = proceeds;
    }
  } catch (const FloatingPointError& error) {
    // Only a life of zero is the asset's own fault here. Any other is thrown on, and as the
    // handlers of one try block do not catch from each other, it leaves this function.
    if (error.Field() != InputField::LifeTime) throw;
    // Quotes the cell as the register has it: where --decimal-comma rewrote the life, its own text
    // is in cellTexts.
    Report(
        settings, asset, KindName(error.Kind()),
        std::string(kLifeTimeField) + ": " +
            Quoted(asset.cellTexts.lifeTime.empty() ? asset.lifeTime : asset.cellTexts.lifeTime) +
            ": a life of 0 years cannot be depreciated; " + std::string(kLifeTimeField) +
            " \"none\" is for an asset never depreciated",
        result);
    return false;
  } catch (const ScheduleError& error) {
    Report(settings, asset, KindName(error.Kind()), AssetErrorMessage(asset, error), result);
    return false;
  }
  return true;
}

// Adds to `failed` but not to `assets`, since WorkOutAsset has counted the asset already.
void ReportAssetFailure(const AssetRecord& asset, const BatchSettings& settings,
                        const ScheduleError& error, BatchResult& result) {
  Report(settings, asset, KindName(error.Kind()), error.what(), result);
}

void WorkOutBatch(const std::vector<AssetRecord>& assets, const BatchSettings& settings,
                  MemoryList& list, RowBatch& rows, const RowWriter& writer, BatchResult& result,
                  const PartReady& ready) {
  RowBatch scratch(kScheduleColumns.size());
  CalculationRules rules = BatchRules(settings);
  // Only the byte count is set back here. The counts of assets and failures and the totals are
  // left to run on over the parts of the batch.
  const auto handOnIfFull = [&] {
    if (result.bytes >= kPartBytes) {
      ready(result);
      result.bytes = 0;
    }
  };
  for (const AssetRecord& asset : assets) {
    if (WorkOutAsset(asset, settings, rules, list, result)) {
      try {
        // The whole asset is checked before its first row is added, because a part once handed on
        // cannot be taken back.
        if (auto problem = CellProblem(asset, settings, writer, list, scratch)) {
          Report(settings, asset, "", *problem, result);
        } else {
          // The rows borrow their texts from the list and the asset, so each part is encoded
          // before the next asset is worked out.
          rows.Clear();
          rows.KeepTogether(RowsWritten(settings, list));  // a workbook keeps them on one sheet
          for (int position = 1; position <= list.Count(); ++position) {
            if (!InYear(settings, list, position)) continue;
            // Totals are kept only when one year is asked for.
            if (settings.year) result.totals.Add(list.Figures(position));
            rows.AddBorrowed(asset.name);
            AddScheduleCells(list, position, rows, CellTexts::Borrowed);
            if (settings.explain) AddWorkingCell(list, position, rows);
            // An estimate, as the encoded size is not measured. With a name of 20 bytes a row
            // counts 420, so a part begun empty reaches kPartBytes, 262144, at its 625th row.
            result.bytes += kRowBytes + asset.name.size();
            // A long schedule is split here, in the midst of an asset. The rows must be encoded
            // before the part is handed on, and cleared so that they are not encoded twice.
            if (result.bytes >= kPartBytes) {
              writer.Encode(rows, result.encoded);
              rows.Clear();
              handOnIfFull();
            }
          }
          writer.Encode(rows, result.encoded);
          rows.Clear();
        }
      } catch (const ScheduleError& error) {
        Report(settings, asset, KindName(error.Kind()), error.what(), result);
      }
    }
    // Also reached after an asset that failed, so a run of failures hands its messages on as rows
    // are handed on.
    handOnIfFull();
  }
}

}  // namespace depreciation
