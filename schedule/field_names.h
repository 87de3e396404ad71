// SPDX-License-Identifier: GPL-3.0-or-later
// The three input fields: the names by which messages refer to them (the captions of their
// labels), and the life time given when none is typed.
#pragma once

#include <string_view>

namespace depreciation {

inline constexpr std::string_view kPurchaseDateField = "Purchase Date";
inline constexpr std::string_view kValueField = "Value";
inline constexpr std::string_view kLifeTimeField = "LifeTime(Year)";

// The life time the window starts with and a register without a life column gives every asset.
inline constexpr std::string_view kDefaultLifeTimeText = "5";

}  // namespace depreciation
