// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1_layout.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include "form1_texts.h"

namespace depreciation {
namespace {

// Room that a control's frame and padding take from its text, in pixels at scale 1.
constexpr int kLabelPadding = 2;
constexpr int kTextBoxPadding = 8;
constexpr int kButtonPadding = 12;
constexpr int kHeadingPadding = 12;
constexpr int kTextBoxFrameHeight = 4;

struct TextRoom {
  QString text;
  int roomTwips;
  int paddingPixels;
};

}  // namespace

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

double LayoutScale(const QFontMetrics& metrics) {
  const TextRoom widths[] = {
      {kLabel1Caption, kLabel1Rect.width, kLabelPadding},
      {kLabel2Caption, kLabel2Rect.width, kLabelPadding},
      {kLabel3Caption, kLabel3Rect.width, kLabelPadding},
      {kLabel4Caption, kLabel4Rect.width, kLabelPadding},
      {kCalculateCaption, kCalculateRect.width, kButtonPadding},
      {kWidestDateText, kPurchaseDateRect.width, kTextBoxPadding},
  };
  double scale = 1.0;
  const auto fit = [&](const TextRoom& room) {
    const double needed = metrics.horizontalAdvance(room.text) + room.paddingPixels;
    scale = std::max(scale, needed * kTwipsPerPixel / room.roomTwips);
  };
  for (const TextRoom& room : widths) fit(room);
  for (std::size_t column = 0; column < kColumnWidthsTwips.size(); ++column) {
    fit({HeadingText(column), kColumnWidthsTwips[column], kHeadingPadding});
  }
  const double lineHeight = metrics.height();
  scale = std::max(scale, lineHeight * kTwipsPerPixel / kLabel1Rect.height);
  scale = std::max(scale,
                   (lineHeight + kTextBoxFrameHeight) * kTwipsPerPixel / kPurchaseDateRect.height);
  // Rounded up to a hundredth so that the choice is stable against tiny metric differences.
  return std::ceil(scale * 100.0 - 1e-9) / 100.0;
}

}  // namespace depreciation
