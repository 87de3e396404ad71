// SPDX-License-Identifier: GPL-3.0-or-later
// What the schedule calculation needs of its surroundings: the texts of the three input fields,
// and the schedule list, a list of rows of six text cells. A window, an in-memory list and test
// doubles each implement these. Any operation may fail by throwing; the calculation reports
// such a failure as a control error.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "schedule/errors.h"
#include "schedule/row_figures.h"
#include "schedule/schedule_columns.h"

namespace depreciation {

// The SubItems of a schedule row.
inline constexpr int kBroughtForward = 1;  // B/F
inline constexpr int kDay = 2;
inline constexpr int kDepreciation = 3;
inline constexpr int kAccumulate = 4;
inline constexpr int kCarriedForward = 5;  // C/F

// The three input fields; each read returns the field's current text.
class InputFields {
 public:
  virtual ~InputFields() = default;
  virtual std::string PurchaseDateText() = 0;  // txtPurchaseDate, day first
  virtual std::string ValueText() = 0;         // txtValue
  virtual std::string LifeTimeText() = 0;      // cboLifeTime's text field
};

// One row of the schedule list. Its own text is the Year; SubItems 1 to 5 are B/F, Day,
// Depreciation, Accumulate and C/F. A cell returns exactly the text last written to it.
class ListItem {
 public:
  virtual ~ListItem() = default;
  virtual std::string SubItems(int index) = 0;
  virtual void SetSubItems(int index, const std::string& text) = 0;
};

// The rows of the schedule list, in the order they were added.
class ListItems {
 public:
  virtual ~ListItems() = default;
  virtual void Clear() = 0;
  // A hint that about `rowCount` rows are coming; a list may make room for them at once.
  virtual void Reserve(int /*rowCount*/) {}
  // Appends a row whose own text is `year` in decimal digits.
  virtual void Add(std::int16_t year) = 0;
  // The row at a 1-based position; the reference is good until the next call on the list.
  virtual ListItem& Item(int position) = 0;
  // Told once a row's cells are all written, with the figures they show; a list that keeps
  // typed rows beside the texts stores them.
  virtual void RowCompleted(int /*position*/, const RowFigures& /*figures*/) {}
  // Told, when the rules ask for workings, how a row's Depreciation was worked out: just before
  // the row's RowCompleted.
  virtual void RowWorked(int /*position*/, const RowWorking& /*working*/) {}
};

// For implementations of ListItems: ControlError unless `index` is a SubItems index, 1 to 5.
void CheckSubItemIndex(int index);
// For implementations of ListItems: the ControlError for a position that holds no row.
ControlError NoSuchRowError(int position, int rowCount);

}  // namespace depreciation
