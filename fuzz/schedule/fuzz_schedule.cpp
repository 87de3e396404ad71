// SPDX-License-Identifier: GPL-3.0-or-later
// Splits the input at line ends into the purchase date, value and life time texts and, when the
// input has more lines, the year end, the first-year convention, the residual value and the
// disposal date texts, of any length; runs the calculation on the in-memory list under those
// rules, and checks what the list holds afterwards: a complete schedule adds up to the cent
// (down to its residual, or to its book value at a disposal, with its Day column adding up to
// the days held, and every working text evaluating exactly to its row's figure, made of the row's
// cells and the inputs), a failed one stops with a short message that shows every character safely.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "schedule/amount.h"
#include "schedule/calculate_schedule.h"
#include "schedule/calculation_rules.h"
#include "schedule/errors.h"
#include "schedule/exact_decimal.h"
#include "schedule/field_names.h"
#include "schedule/memory_list.h"
#include "schedule/text_scan.h"
#include "schedule_rules.h"

using namespace depreciation;

namespace {

constexpr std::size_t kTexts = 7;

void CheckMessage(const char* what, std::string_view message) {
  Check(!message.empty() && message.size() < 400 && IsShownSafely(message), what,
        std::string(message));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string texts[kTexts];
  std::size_t field = 0;
  for (char c : input) {
    if (c == '\n' && field < kTexts - 1) {
      ++field;
    } else {
      texts[field] += c;
    }
  }

  CalculationRules rules;
  try {
    if (field >= 3) rules.yearEnd = ReadYearEnd(texts[3]);
    if (field >= 4) rules.firstYear = ReadFirstYearConvention(texts[4]);
  } catch (const RuleTextError& error) {
    const std::string_view message = error.what();
    Check(message.starts_with("--year-end: \"") || message.starts_with("--first-year: \""),
          "a rule's message names its option", error.what());
    CheckMessage("short printable message", message);
    return 0;
  }
  rules.residual = texts[5];
  rules.disposalDate = texts[6];
  rules.recordWorkings = true;

  FixedInputs inputs(texts[0], texts[1], texts[2]);
  MemoryList list;
  try {
    CalculateSchedule(inputs, list, rules);
  } catch (const ScheduleError& error) {
    const ErrorKind kind = error.Kind();
    Check(kind == ErrorKind::Conversion || kind == ErrorKind::Overflow ||
              kind == ErrorKind::FloatingPoint,
          "error kind", error.what());
    CheckMessage("short printable message", error.what());
    const std::string_view message = error.what();
    if (message.starts_with(kResidualField) || message.starts_with(kDisposalDateField)) {
      Check(list.Count() == 0, "an error of the asset's own texts writes no row", error.what());
    }
    return 0;
  }

  ScheduleExpectation expected;
  expected.value = ReadAmount(texts[1], kValueField);
  if (!TrimBlanks(rules.residual).empty()) expected.residual = ReadAmount(rules.residual, "");
  const Date purchase = DateValue(texts[0], kPurchaseDateField);
  const auto life = IntegerPartAtMost(ReadDecimal(texts[2], kLifeTimeField), 100000);
  expected.purchaseDate = purchase;
  // Past 9999 only a disposal completes the schedule, and then its date is the end.
  expected.end =
      AnniversaryIn(purchase, static_cast<int>(std::min<std::uint64_t>(
                                  static_cast<std::uint64_t>(Year(purchase)) + life, 10000)));
  if (!TrimBlanks(rules.disposalDate).empty()) {
    const Date disposal = DateValue(rules.disposalDate, kDisposalDateField);
    if (DateDiffDays(disposal, expected.end) > 0) {
      expected.end = disposal;
      expected.disposed = true;
    }
  }
  const std::string inputsText = texts[0] + " | " + texts[1] + " | " + texts[2] + " | " + texts[3] +
                                 " | " + texts[4] + " | " + texts[5] + " | " + texts[6];
  const std::string rule = BrokenRule(list, expected);
  Check(rule.empty(), "adds up", rule + " for " + inputsText);
  const std::string working =
      BrokenWorking(list, {expected, static_cast<std::int64_t>(life), rules.firstYear});
  Check(working.empty(), "every working evaluates to its figure", working + " for " + inputsText);
  return 0;
}
