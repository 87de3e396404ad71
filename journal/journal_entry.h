// SPDX-License-Identifier: GPL-3.0-or-later
// A journal entry of two postings, the way accounting programs import them: on its date, debit
// one account and credit another with the same amount; and the plain forms of its date and
// amount that they all read.
#pragma once

#include <string>
#include <vector>

#include "schedule/amount.h"
#include "schedule/calendar_date.h"

namespace depreciation {

struct JournalEntry {
  Date date;
  std::string description;
  std::string debitAccount;
  std::string creditAccount;
  Amount amount;  // greater than zero
};

// One posting of a compound entry: debited with the amount when it is above zero, credited with
// its magnitude when below.
struct JournalPosting {
  std::string account;
  Amount amount;  // never zero
};

// An entry of any number of postings, which balance to the cent: a disposal's.
struct CompoundEntry {
  Date date;
  std::string description;
  std::vector<JournalPosting> postings;
};

// YYYY-MM-DD, the year in four digits: 2024-12-31, 0999-03-31.
std::string IsoDate(const Date& date);

// Digits, a point and two decimals, no grouping, a minus sign when negative: 1600.00, 0.91.
std::string PlainAmount(Amount amount);

}  // namespace depreciation
