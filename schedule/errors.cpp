// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/errors.h"

#include "schedule/utf8_sequence.h"

namespace depreciation {

// Names the error kinds, carries a kind along with an exception's message, and quotes texts for
// such messages. Quoted goes through the text by whole characters, escaping those that
// EscapedCharacterLength gives a length for, and cuts long texts short.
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
  constexpr std::size_t kShownCharacters = 40;
  constexpr char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  std::size_t characters = 0;
  std::size_t i = 0;
  for (; i < text.size(); ++characters) {
    const std::string_view rest = text.substr(i);
    // Leaves i at the first character not shown, which is how the code after the loop knows of a
    // cut. A text of exactly 40 characters ends the loop by its condition and gets no suffix.
    if (characters == kShownCharacters) break;
    const std::size_t escaped = EscapedCharacterLength(rest);
    if (escaped == 0) {
      const std::size_t length = CharacterLength(rest);
      if (rest[0] == '"' || rest[0] == '\\') quoted += '\\';
      quoted.append(rest.substr(0, length));
      i += length;
      continue;
    }
    for (const char c : rest.substr(0, escaped)) {
      switch (c) {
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
          quoted += "\\x";
          // Without the cast, a byte above 127 would give a negative index where char is signed.
          quoted += kHex[static_cast<unsigned char>(c) >> 4];
          quoted += kHex[static_cast<unsigned char>(c) & 0xf];
      }
    }
    i += escaped;
  }
  quoted += '"';
  if (i < text.size()) {
    // Counting goes on from 40, so the suffix gives the full length: 50 for a text of 50
    // characters.
    for (; i < text.size(); ++characters) i += CharacterLength(text.substr(i));
    quoted += "... (" + std::to_string(characters) + " characters)";
  }
  return quoted;
}

}  // namespace depreciation
