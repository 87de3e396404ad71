// SPDX-License-Identifier: GPL-3.0-or-later
#include "errors.h"

namespace depreciation {

std::string_view KindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Conversion:
      return "conversion error";
    case ErrorKind::Overflow:
      return "overflow error";
    case ErrorKind::FloatingPoint:
      return "floating-point error";
    case ErrorKind::Control:
      return "control error";
  }
  return "error";
}

ScheduleError::ScheduleError(ErrorKind kind, const std::string& message)
    : std::runtime_error(message), kind_(kind) {}

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

}  // namespace depreciation
