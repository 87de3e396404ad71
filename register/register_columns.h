// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of an asset register, found by their headings, and each record's asset texts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "csv_reader.h"

namespace depreciation {

// One record of the register: the texts a single run would be given, or what is wrong with it.
struct AssetRecord {
  long line = 0;
  std::string name;
  std::string purchaseDate;
  std::string value;
  std::string lifeTime;
  // Only when asked for: the --group-by column's text and the accounts' texts.
  std::string group;
  std::string expenseAccount;
  std::string accumulatedAccount;
  std::optional<std::string> fault;  // what makes a malformed record malformed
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
  // Finds Asset, Purchase Date, Value and, if there is one, Life or LifeTime(Year), ignoring
  // case and surrounding blanks, and the `extra` columns likewise. UsageError naming `fileName`
  // when the heading record is malformed or not UTF-8, a required heading or the group's is
  // missing, or a heading is given twice.
  RegisterColumns(const CsvRecord& headings, std::string_view fileName,
                  const ExtraColumns& extra = {});

  // The group's heading as the file writes it, without the blanks around it; empty without one.
  const std::string& GroupHeading() const { return groupHeading_; }

  // The asset texts of `record`; without a life column every life text is the window's default.
  void Extract(const CsvRecord& record, AssetRecord& asset) const;

 private:
  std::size_t fieldCount_ = 0;
  std::size_t asset_ = 0;
  std::size_t purchaseDate_ = 0;
  std::size_t value_ = 0;
  std::optional<std::size_t> lifeTime_;
  std::optional<std::size_t> group_;
  std::optional<std::size_t> expenseAccount_;
  std::optional<std::size_t> accumulatedAccount_;
  std::string groupHeading_;
};

}  // namespace depreciation
