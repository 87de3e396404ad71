// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of an asset register, found by their headings, and each record's asset texts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csv/csv_reader.h"
#include "sheets/sheet_record.h"

namespace depreciation {

// One record of the register: the texts a single run would be given, or what is wrong with it.
struct AssetRecord {
  long line = 0;
  std::string name;
  std::string purchaseDate;
  std::string value;
  std::string lifeTime;
  std::string residual;      // empty without a Residual column: 0
  std::string disposalDate;  // empty without a Disposal Date column: none
  // Empty where the register has no such column or the cell is empty: not given.
  std::string inService;           // depreciation starts here rather than at the purchase
  std::string openingYear;         // taken on part-depreciated: accumulated to the end of this
  std::string openingAccumulated;  // fiscal year, from the earlier books
  std::string proceeds;            // what the disposal brought in
  // Only when asked for: the --group-by column's text and the accounts' texts.
  std::string group;
  std::string expenseAccount;
  std::string accumulatedAccount;
  std::string assetAccount;
  std::string proceedsAccount;
  // Where --decimal-comma rewrote a number's text, the cell's own text, which messages quote;
  // empty where nothing was rewritten.
  struct CellTexts {
    std::string value;
    std::string lifeTime;
    std::string residual;
    std::string openingYear;
    std::string openingAccumulated;
    std::string proceeds;
  } cellTexts;
  std::optional<std::string> fault;  // what makes a malformed record malformed
  // A fault of the file rather than of one asset (an unterminated quote, a record too long):
  // its message names the place alone.
  bool faultOfTheFile = false;
  long recordCount = 1;  // the records it stands for in the summary: the lines a quote took in
};

// How a register writes its texts beyond the forms the calculation reads.
struct RegisterDialect {
  // Value, life and residual texts with a decimal comma: 1.234,56, 1 234,56, 1234,56.
  bool decimalComma = false;
};

// The columns a run asks for beside those of every run.
struct ExtraColumns {
  std::optional<std::string> groupHeading;  // --group-by's heading: any heading of the file
  // Expense Account, Accumulated Account, Asset Account and Proceeds Account.
  bool accounts = false;
  // --life: the life of every asset whose Life cell is empty, and of every asset without a Life
  // column; without it a register needs a Life column.
  std::optional<std::string> life;
};

inline constexpr std::string_view kExpenseAccountHeading = "Expense Account";
inline constexpr std::string_view kAccumulatedAccountHeading = "Accumulated Account";
inline constexpr std::string_view kAssetAccountHeading = "Asset Account";
inline constexpr std::string_view kProceedsAccountHeading = "Proceeds Account";
inline constexpr std::string_view kProceedsField = "Proceeds";
// What messages call the life given by --life, where the register has no Life column.
inline constexpr std::string_view kLifeOption = "--life";

// A Life of "none" (any case, blanks around it aside): an asset never depreciated.
bool IsNeverDepreciated(std::string_view life);

// How messages name a field of the calculation: by the register's own heading.
struct FieldHeading {
  std::string_view field;  // as the calculation names it: "LifeTime(Year)"
  std::string heading;     // as the file heads its column: "Useful Life"
};

// `message` with each field the calculation names as `headings` name it, outside the quoted texts
// (a heading is never looked for in the text at fault).
std::string NamedByHeadings(std::string_view message, const std::vector<FieldHeading>& headings);

class RegisterColumns {
 public:
  // Finds Asset, Purchase Date, Value, the life (Life, LifeTime(Year), Life (years), Useful Life
  // or Useful Life (years)) and, if there are, Residual, Disposal Date, In Service (or In Service
  // Date), Opening Year, Opening Accumulated and Proceeds, ignoring case and surrounding blanks,
  // and the `extra` columns likewise. UsageError naming `place` (the file, or the file and sheet)
  // when the heading record is malformed or not UTF-8, a required heading or the group's is
  // missing, there is no life column and no --life, or a heading is given twice.
  RegisterColumns(const CsvRecord& headings, std::string_view place, RegisterDialect dialect = {},
                  const ExtraColumns& extra = {});

  // The group's heading as the file writes it, without the blanks around it; empty without one.
  const std::string& GroupHeading() const { return groupHeading_; }

  // The asset texts of `record`; an empty life cell, or every life without a life column, is
  // --life's.
  // A purchase or disposal date written YYYY-MM-DD is given as dd/mm/yyyy; with a decimal comma,
  // value, life and residual texts are given in the decimal-point form, and one that is no such
  // number is a fault (a blank residual stays blank: 0).
  void Extract(const CsvRecord& record, AssetRecord& asset) const;
  // The same for a worksheet's row, whose numbers and dates are already in the calculation's
  // forms: a cell that holds neither (an error value, a boolean) in the value, life or date
  // column (residual and disposal date too) is a fault that names the cell and what it holds.
  void Extract(const SheetRecord& record, AssetRecord& asset) const;

  // The fields whose columns the file heads otherwise than the calculation names them.
  const std::vector<FieldHeading>& FieldHeadings() const { return fieldHeadings_; }
  // Whether the register has a Proceeds column (the report's Proceeds and Gain/Loss).
  bool HasProceeds() const { return proceeds_.has_value(); }

 private:
  enum class CellNeed { Number, Date };
  // The text a number's text stands for with a decimal comma, the cell's own text kept in
  // `cellText`; false, with the fault in `asset` naming `heading`, when it is no such number.
  static bool DecimalCommaText(std::string_view heading, std::string& text, std::string& cellText,
                               AssetRecord& asset);
  // The life text: the cell's, or --life's where it is empty or there is no column.
  void LifeText(std::string& text) const;
  // The heading messages name `field` by.
  std::string_view HeadingOf(std::string_view field) const;
  // Cell `column`'s text into `text`; false, with the fault in `asset`, when it holds neither
  // what `need` asks for nor a text.
  bool ReadCell(const SheetRecord& record, std::size_t column, std::string_view field,
                CellNeed need, std::string& text, AssetRecord& asset) const;

  RegisterDialect dialect_;
  std::size_t fieldCount_ = 0;
  std::size_t asset_ = 0;
  std::size_t purchaseDate_ = 0;
  std::size_t value_ = 0;
  std::optional<std::size_t> lifeTime_;
  std::optional<std::size_t> residual_;
  std::optional<std::size_t> disposalDate_;
  std::optional<std::size_t> group_;
  std::optional<std::size_t> expenseAccount_;
  std::optional<std::size_t> accumulatedAccount_;
  std::optional<std::size_t> inService_;
  std::optional<std::size_t> openingYear_;
  std::optional<std::size_t> openingAccumulated_;
  std::optional<std::size_t> proceeds_;
  std::optional<std::size_t> assetAccount_;
  std::optional<std::size_t> proceedsAccount_;
  std::optional<std::string> life_;
  std::string groupHeading_;
  std::vector<FieldHeading> fieldHeadings_;
};

}  // namespace depreciation
