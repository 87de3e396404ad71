// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the input as a number text and as a date text; whatever reads as a number formats to a
// text that reads back as the same amount and formats again to itself.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "amount_format.h"
#include "calendar_date.h"
#include "errors.h"
#include "fuzz_check.h"
#include "number_text.h"

namespace {

using namespace depreciation;

template <typename T>
std::string CheckFormatted(T value) {
  const std::string text = FormatAmount(value);
  const double readBack = TextToDouble(text, "formatted");
  Check(std::isfinite(readBack), "finite read-back", text);
  Check(FormatAmount(std::string_view(text), "formatted") == text, "formats again", text);
  Check(FormatAmount(readBack) == text, "same amount", text);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const double value = TextToDouble(text, "Value");
    const std::string formatted = CheckFormatted(value);
    // Rounding to cents gives the amount that the formatted text shows.
    Check(RoundToCents(value) == TextToDouble(formatted, "formatted"), "round agrees", formatted);
  } catch (const ConversionError&) {
  } catch (const OverflowError&) {
  }
  try {
    CheckFormatted(TextToSingle(text, "Value"));
  } catch (const ConversionError&) {
  } catch (const OverflowError&) {
  }
  try {
    const Date date = DateValue(text, "Purchase Date");
    Check(date.ok(), "valid date", std::string(text));
    Check(Year(date) >= kFirstYear && Year(date) <= kLastYear, "year range", std::string(text));
    const Date anniversary = AnniversaryIn(date, kLastYear);
    Check(anniversary.ok(), "valid anniversary", std::string(text));
  } catch (const ConversionError&) {
  }
  return 0;
}
