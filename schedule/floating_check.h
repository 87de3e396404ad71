// SPDX-License-Identifier: GPL-3.0-or-later
// The check that follows an arithmetic step: an invalid operation, a division by zero or an
// overflow ends the run with a FloatingPointError; an inexact result or an underflow passes.
//
// `describe` is called only on failure and returns the step's name and operands for the message.
#pragma once

#include <cmath>
#include <concepts>
#include <string>

#include "errors.h"
#include "number_text.h"

namespace depreciation {

template <std::floating_point T, typename Describe>
T CheckFloating(T result, bool divisorWasZero, Describe&& describe) {
  if (std::isnan(result)) throw FloatingPointError(describe() + ": invalid operation");
  if (std::isinf(result)) {
    throw FloatingPointError(describe() + (divisorWasZero ? ": division by zero" : ": overflow"));
  }
  return result;
}

template <typename Describe>
double CheckedQuotient(double dividend, double divisor, Describe&& describe) {
  return CheckFloating(dividend / divisor, divisor == 0.0, describe);
}

template <typename Describe>
double CheckedProduct(double left, double right, Describe&& describe) {
  return CheckFloating(left * right, false, describe);
}

template <typename Describe>
double CheckedSum(double left, double right, Describe&& describe) {
  return CheckFloating(left + right, false, describe);
}

// A single-precision difference; the subtraction itself is done in single precision.
template <typename Describe>
float CheckedSingleDifference(float left, float right, Describe&& describe) {
  return CheckFloating(left - right, false, describe);
}

// A double narrowed to single, where a result beyond the single range is an overflow.
template <typename Describe>
float CheckedNarrowToSingle(double value, Describe&& describe) {
  CheckFloating(value, false, describe);
  if (!FitsSingle(value)) throw FloatingPointError(describe() + ": overflow");
  return NearestSingle(value);
}

}  // namespace depreciation
