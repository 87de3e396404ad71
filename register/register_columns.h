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
  std::optional<std::string> fault;  // what makes a malformed record malformed
};

class RegisterColumns {
 public:
  // Finds Asset, Purchase Date, Value and, if there is one, Life or LifeTime(Year), ignoring
  // case and surrounding blanks. UsageError naming `fileName` when the heading record is
  // malformed or not UTF-8, or a required heading is missing or given twice.
  RegisterColumns(const CsvRecord& headings, std::string_view fileName);

  // The asset texts of `record`; without a life column every life text is the window's default.
  void Extract(const CsvRecord& record, AssetRecord& asset) const;

 private:
  std::size_t fieldCount_ = 0;
  std::size_t asset_ = 0;
  std::size_t purchaseDate_ = 0;
  std::size_t value_ = 0;
  std::optional<std::size_t> lifeTime_;
};

}  // namespace depreciation
