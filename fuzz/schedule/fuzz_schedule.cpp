// SPDX-License-Identifier: GPL-3.0-or-later
// Splits the input at line ends into the purchase date, value and life time texts, of any
// length, runs the calculation on the in-memory list, and checks what the list holds afterwards:
// a complete schedule adds up to the cent, a failed one stops with a short printable message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "amount.h"
#include "calculate_schedule.h"
#include "errors.h"
#include "fuzz_check.h"
#include "memory_list.h"
#include "schedule_rules.h"

using namespace depreciation;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string texts[3];
  std::size_t field = 0;
  for (char c : input) {
    if (c == '\n' && field < 2) {
      ++field;
    } else {
      texts[field] += c;
    }
  }

  FixedInputs inputs(texts[0], texts[1], texts[2]);
  MemoryList list;
  try {
    CalculateSchedule(inputs, list);
  } catch (const ScheduleError& error) {
    const ErrorKind kind = error.Kind();
    Check(kind == ErrorKind::Conversion || kind == ErrorKind::Overflow ||
              kind == ErrorKind::FloatingPoint,
          "error kind", error.what());
    const std::string_view message = error.what();
    Check(!message.empty() && message.size() < 400 && IsPrintableAscii(message),
          "short printable message", error.what());
    return 0;
  }
  const std::string rule = BrokenRule(list, ReadAmount(texts[1], "Value"));
  Check(rule.empty(), "adds up", rule + " for " + texts[0] + " | " + texts[1] + " | " + texts[2]);
  return 0;
}
