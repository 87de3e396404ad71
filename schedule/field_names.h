// SPDX-License-Identifier: GPL-3.0-or-later
// The names by which messages refer to the three input fields (the captions of their labels) and
// to the asset's residual value, disposal date, in-service date and opening balances (the
// register's headings), and the life time
// given when none is typed.
#pragma once

#include <string_view>

namespace depreciation {

inline constexpr std::string_view kPurchaseDateField = "Purchase Date";
inline constexpr std::string_view kValueField = "Value";
inline constexpr std::string_view kLifeTimeField = "LifeTime(Year)";
inline constexpr std::string_view kResidualField = "Residual";
inline constexpr std::string_view kDisposalDateField = "Disposal Date";
// A register's own: the in-service date and the balances taken on from earlier books.
inline constexpr std::string_view kInServiceField = "In Service";
inline constexpr std::string_view kOpeningYearField = "Opening Year";
inline constexpr std::string_view kOpeningAccumulatedField = "Opening Accumulated";

// The life time the window starts with and a register without a life column gives every asset.
inline constexpr std::string_view kDefaultLifeTimeText = "5";

}  // namespace depreciation
