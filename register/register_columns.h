// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of an asset register, found by their headings, and each record's asset texts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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
  // Only when asked for: the --group-by column's text and the accounts' texts.
  std::string group;
  std::string expenseAccount;
  std::string accumulatedAccount;
  // Where --decimal-comma rewrote the Value, Life or Residual text, the cell's own text, which
  // messages quote; empty where nothing was rewritten.
  struct CellTexts {
    std::string value;
    std::string lifeTime;
    std::string residual;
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
  bool accounts = false;                    // Expense Account and Accumulated Account
};

inline constexpr std::string_view kExpenseAccountHeading = "Expense Account";
inline constexpr std::string_view kAccumulatedAccountHeading = "Accumulated Account";

class RegisterColumns {
 public:
  // Finds Asset, Purchase Date, Value and, if there are, Life or LifeTime(Year), Residual and
  // Disposal Date, ignoring case and surrounding blanks, and the `extra` columns likewise.
  // UsageError naming `place` (the file, or the file and sheet) when the heading record is
  // malformed or not UTF-8, a required heading or the group's is missing, or a heading is given
  // twice.
  RegisterColumns(const CsvRecord& headings, std::string_view place, RegisterDialect dialect = {},
                  const ExtraColumns& extra = {});

  // The group's heading as the file writes it, without the blanks around it; empty without one.
  const std::string& GroupHeading() const { return groupHeading_; }

  // The asset texts of `record`; without a life column every life text is the window's default.
  // A purchase or disposal date written YYYY-MM-DD is given as dd/mm/yyyy; with a decimal comma,
  // value, life and residual texts are given in the decimal-point form, and one that is no such
  // number is a fault (a blank residual stays blank: 0).
  void Extract(const CsvRecord& record, AssetRecord& asset) const;
  // The same for a worksheet's row, whose numbers and dates are already in the calculation's
  // forms: a cell that holds neither (an error value, a boolean) in the value, life or date
  // column (residual and disposal date too) is a fault that names the cell and what it holds.
  void Extract(const SheetRecord& record, AssetRecord& asset) const;

  // Without a life column: that every life is the default, and the headings there are.
  const std::optional<std::string>& Warning() const { return warning_; }

 private:
  enum class CellNeed { Number, Date };
  // The text a value, life or residual text stands for with a decimal comma, the cell's own
  // text kept in `cellText`; false, with the fault in `asset`, when it is no such number.
  static bool DecimalCommaText(std::string_view field, std::string& text, std::string& cellText,
                               AssetRecord& asset);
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
  std::string groupHeading_;
  std::optional<std::string> warning_;
};

}  // namespace depreciation
