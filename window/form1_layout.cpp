// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/form1_layout.h"

#include <cmath>

namespace depreciation {

// Turns the window's twips arrangement into pixels and searches for the scale to use. LayoutScale
// tries one factor after another, FitsAt judges each against the measured needs, and both measure
// through the same rounding as the final layout, so a factor that passes there holds on screen.
int ScaledPixels(int twips, double scale) {
  return static_cast<int>(std::lround(twips * scale / kTwipsPerPixel));
}

QRect ScaledRect(const TwipsRect& rect, double scale) {
  const int left = ScaledPixels(rect.left, scale);
  const int top = ScaledPixels(rect.top, scale);
  // Edges are scaled, not sizes, so that neighbours keep meeting where they met.
  return {left, top, ScaledPixels(rect.left + rect.width, scale) - left,
          ScaledPixels(rect.top + rect.height, scale) - top};
}

bool FitsAt(const LeastSizes& least, double scale) {
  for (const LeastSizes::Control& control : least.controls) {
    const QSize size = ScaledRect(control.rect, scale).size();
    if (size.width() < control.least.width() || size.height() < control.least.height()) {
      return false;
    }
  }
  int columnsWidth = 0;
  for (std::size_t column = 0; column < kColumnWidthsTwips.size(); ++column) {
    const int width = ScaledPixels(kColumnWidthsTwips[column], scale);
    if (width < least.headingWidths[column]) return false;
    columnsWidth += width;
  }
  // At scale 1 the columns take 40 + 96 + 53 + 96 + 96 + 96 = 477 pixels of the list's 505,
  // leaving 28 for frame and scroll bar.
  return columnsWidth + least.listWidthBeyondColumns <= ScaledRect(kListViewRect, scale).width();
}

double LayoutScale(const LeastSizes& least, QSize available) {
  const auto onScreen = [&](double scale) {
    return ScaledPixels(kClientWidthTwips, scale) <= available.width() &&
           ScaledPixels(kClientHeightTwips, scale) <= available.height();
  };
  // Whole hundredths, so that the choice is stable against tiny differences of the metrics.
  for (int hundredths = 100;; ++hundredths) {
    const double scale = hundredths / 100.0;
    if (FitsAt(least, scale)) return scale;
    // Stops at the last factor that keeps on screen: 517 pixels of width in 1000 available allow
    // 1.93. The result is at least 1, however small the screen.
    if (!onScreen((hundredths + 1) / 100.0)) return scale;
  }
}

}  // namespace depreciation
