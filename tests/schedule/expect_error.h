// SPDX-License-Identifier: GPL-3.0-or-later
// One check for "this call raises this kind of error with this message".
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "schedule/errors.h"

namespace depreciation {

template <typename Call>
void ExpectError(Call&& call, ErrorKind kind, const std::string& message) {
  try {
    call();
    ADD_FAILURE() << "no error; expected " << KindName(kind) << ": " << message;
  } catch (const ScheduleError& error) {
    EXPECT_EQ(KindName(error.Kind()), KindName(kind)) << error.what();
    EXPECT_EQ(error.what(), message);
  }
}

}  // namespace depreciation
