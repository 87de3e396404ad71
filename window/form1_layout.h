// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed arrangement of the main window, in twips, and the single factor by which it is
// scaled so that every control shows its content in full in the style and font in use.
#pragma once

#include <QRect>
#include <QSize>

#include <array>
#include <vector>

namespace depreciation {

inline constexpr int kTwipsPerPixel = 15;

struct TwipsRect {
  int left;
  int top;
  int width;
  int height;
};

inline constexpr int kClientWidthTwips = 7755;
inline constexpr int kClientHeightTwips = 2625;

inline constexpr TwipsRect kPurchaseDateRect{1320, 360, 1215, 315};
inline constexpr TwipsRect kValueRect{2760, 360, 1575, 315};
inline constexpr TwipsRect kLifeTimeRect{4560, 360, 975, 330};
inline constexpr TwipsRect kListViewRect{120, 840, 7575, 1695};
inline constexpr TwipsRect kCalculateRect{5760, 240, 1335, 495};
inline constexpr TwipsRect kLabel1Rect{1320, 120, 1215, 255};
inline constexpr TwipsRect kLabel2Rect{2760, 120, 1455, 255};
inline constexpr TwipsRect kLabel3Rect{4560, 120, 1095, 255};
inline constexpr TwipsRect kLabel4Rect{360, 360, 975, 255};

inline constexpr std::array<int, 6> kColumnWidthsTwips{600, 1440, 800, 1440, 1440, 1440};

// The rows the list shows in full, below its heading: a five-year schedule.
inline constexpr int kListRowsShown = 6;

// What the controls need, in pixels, to show their content in full as the style and font in
// use draw them.
struct LeastSizes {
  struct Control {
    TwipsRect rect;
    QSize least;
  };
  std::vector<Control> controls;  // the list among them, needing its heading and rows down
  std::array<int, kColumnWidthsTwips.size()> headingWidths;  // each column's heading
  int listWidthBeyondColumns;  // across the list: its frame and a vertical scroll bar
};

// Whether everything fits at `scale`.
bool FitsAt(const LeastSizes& least, double scale);

// The smallest factor, in hundredths from 1, at which everything fits; but never one at which
// the client area would be larger than `available` (the screen's), so that every control stays
// on screen.
double LayoutScale(const LeastSizes& least, QSize available);

// A length or rectangle in twips as pixels at `scale`.
int ScaledPixels(int twips, double scale);
QRect ScaledRect(const TwipsRect& rect, double scale);

}  // namespace depreciation
