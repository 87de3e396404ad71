// SPDX-License-Identifier: GPL-3.0-or-later
// The four kinds of error that end a schedule run, each with a message for a person that names
// the field and the text at fault.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace depreciation {

enum class ErrorKind { Conversion, Overflow, FloatingPoint, Control };

// The input field whose text an error is about; None for a failure that is no typed text's fault.
enum class InputField {
  None,
  PurchaseDate,
  Value,
  LifeTime,
  Residual,
  DisposalDate,
  InService,
  OpeningYear,
  OpeningAccumulated,
};

// "conversion error", "overflow error", "floating-point error" or "control error".
std::string_view KindName(ErrorKind kind);

class ScheduleError : public std::runtime_error {
 public:
  ScheduleError(ErrorKind kind, const std::string& message);
  ErrorKind Kind() const noexcept { return kind_; }
  InputField Field() const noexcept { return field_; }
  // Set where the calculation knows which field's text it was converting.
  void Blame(InputField field) noexcept { field_ = field; }

 private:
  ErrorKind kind_;
  InputField field_ = InputField::None;
};

// A text that does not convert to the number or date asked for.
class ConversionError : public ScheduleError {
 public:
  explicit ConversionError(const std::string& message)
      : ScheduleError(ErrorKind::Conversion, message) {}
};

// An amount beyond the largest that may be typed or held, a number too large for a 16-bit
// integer, or a counter past 32767.
class OverflowError : public ScheduleError {
 public:
  explicit OverflowError(const std::string& message)
      : ScheduleError(ErrorKind::Overflow, message) {}
};

// An arithmetic step with no result: the annual charge of a life time of 0 divides by zero.
class FloatingPointError : public ScheduleError {
 public:
  explicit FloatingPointError(const std::string& message)
      : ScheduleError(ErrorKind::FloatingPoint, message) {}
};

// An operation on the schedule list or a read of an input field that failed.
class ControlError : public ScheduleError {
 public:
  explicit ControlError(const std::string& message) : ScheduleError(ErrorKind::Control, message) {}
};

// `text` in double quotes, for messages: "Value: \"12a\" is not a number". Quotes and backslashes
// are escaped (\", \\), and so are control characters (C0, DEL and C1), the non-characters U+FFFE
// and U+FFFF and bytes that are not UTF-8 (\r, \x1b, \xc2\x9b, \xff); other characters are
// shown as they are ("Café"). A text of over 40 characters shows its first 40 and its length in
// characters.
std::string Quoted(std::string_view text);

}  // namespace depreciation
