// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/errors.h"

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
  // Long texts are cut, so that a pasted page never floods a message box or a terminal.
  constexpr std::size_t kShownLength = 40;
  const std::string_view shown = text.substr(0, kShownLength);
  std::string quoted = "\"";
  for (const char c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\t':
        quoted += "\\t";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      default:
        if (byte >= 0x20 && byte < 0x7f) {
          quoted += c;
        } else {
          constexpr char kHex[] = "0123456789abcdef";
          quoted += "\\x";
          quoted += kHex[byte >> 4];
          quoted += kHex[byte & 0xf];
        }
    }
  }
  quoted += '"';
  if (shown.size() < text.size()) {
    quoted += "... (" + std::to_string(text.size()) + " characters)";
  }
  return quoted;
}

}  // namespace depreciation
