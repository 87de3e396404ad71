// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the input as an amount and as a date text: whatever reads as an amount formats to a text
// that reads back as the same amount; every message quotes the text in printable ASCII.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "schedule/amount.h"
#include "schedule/calendar_date.h"
#include "schedule/errors.h"

namespace {

using namespace depreciation;

void CheckMessage(const ScheduleError& error) {
  const std::string_view message = error.what();
  Check(IsShownSafely(message), "message shown safely", std::string(message));
  Check(message.size() < 400, "short message", std::string(message));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const Amount amount = ReadAmount(text, "Value");
    Check(Magnitude(amount) <= kLargestAmount, "amount limit", std::string(text));
    const std::string formatted = FormatAmount(amount);
    Check(ReadAmount(formatted, "formatted") == amount, "reads back", formatted);
  } catch (const ScheduleError& error) {
    Check(error.Kind() == ErrorKind::Conversion || error.Kind() == ErrorKind::Overflow,
          "amount error kind", error.what());
    CheckMessage(error);
  }
  try {
    const Date date = DateValue(text, "Purchase Date");
    Check(date.ok(), "valid date", std::string(text));
    Check(Year(date) >= kFirstYear && Year(date) <= kLastYear, "year range", std::string(text));
    Check(AnniversaryIn(date, kLastYear).ok(), "valid anniversary", std::string(text));
  } catch (const ConversionError& error) {
    CheckMessage(error);
  }
  return 0;
}
