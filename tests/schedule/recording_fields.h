// SPDX-License-Identifier: GPL-3.0-or-later
// Input fields with fixed texts that record which of them is read, in order: "date", "value",
// "life".
#pragma once

#include <string>
#include <vector>

#include "schedule/list_items.h"

namespace depreciation {

class RecordingFields final : public InputFields {
 public:
  explicit RecordingFields(std::string lifeTime) : lifeTime_(std::move(lifeTime)) {}
  std::string PurchaseDateText() override { return Read("date", "15/03/2003"); }
  std::string ValueText() override { return Read("value", "10000"); }
  std::string LifeTimeText() override { return Read("life", lifeTime_); }
  std::vector<std::string> reads;

 private:
  std::string Read(const char* field, const std::string& text) {
    reads.emplace_back(field);
    return text;
  }
  std::string lifeTime_;
};

}  // namespace depreciation
