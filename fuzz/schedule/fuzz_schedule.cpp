// SPDX-License-Identifier: GPL-3.0-or-later
// Splits the input at line ends into the purchase date, value and life time texts, runs the
// calculation on the in-memory list, and checks what the list holds afterwards.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "amount_format.h"
#include "calculate_schedule.h"
#include "errors.h"
#include "fuzz_check.h"
#include "memory_list.h"
#include "number_text.h"
#include "text_scan.h"

namespace {

using namespace depreciation;

bool IsDecimalDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

}  // namespace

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
  // Long lives are slow without finding more; the year range caps rows at 9,900 anyway.
  if (texts[2].size() > 8) return -1;

  FixedInputs inputs(texts[0], texts[1], texts[2]);
  MemoryList list;
  try {
    CalculateSchedule(inputs, list);
  } catch (const ScheduleError& error) {
    const ErrorKind kind = error.Kind();
    Check(kind == ErrorKind::Conversion || kind == ErrorKind::Overflow ||
              kind == ErrorKind::FloatingPoint,
          "error kind", error.what());
    Check(std::string_view(error.what()).size() > 0, "error message", "empty");
  }

  if (list.Count() > 0) {
    const double life = TextToDouble(texts[2], "LifeTime(Year)");
    Check(list.Count() <= life + 1, "row count", std::to_string(list.Count()) + " for " + texts[2]);
  }
  for (int position = 1; position <= list.Count(); ++position) {
    const RowCells& cells = list.Cells(position);
    Check(IsDecimalDigits(cells[0]), "year digits", cells[0]);
    if (position > 1) {
      Check(std::stoi(cells[0]) == std::stoi(list.Cells(position - 1)[0]) + 1, "consecutive years",
            cells[0]);
    }
    if (!cells[kDay].empty()) Check(IsDecimalDigits(cells[kDay]), "day digits", cells[kDay]);
    for (int index : {kBroughtForward, kDepreciation, kAccumulate, kCarriedForward}) {
      const std::string& cell = cells[static_cast<std::size_t>(index)];
      if (cell.empty()) continue;
      const double amount = TextToDouble(cell, "amount cell");
      Check(std::isfinite(amount), "finite amount", cell);
      Check(FormatAmount(std::string_view(cell), "amount cell") == cell, "formats again", cell);
    }
  }
  return 0;
}
