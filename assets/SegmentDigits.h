#pragma once

#include <QColor>
#include <QImage>

namespace mawarin::assets {

// Slanted seven-segment figures for the score and the record, the unlit segments faintly
// visible as on a real display.
class SegmentDigits {
 public:
  static constexpr int kWidth = 14;
  static constexpr int kHeight = 20;

  // The strip: 0 to 9, then the minus sign, each kWidth × kHeight logical pixels, stacked from
  // the top, at a scale of 1 or 2 device pixels per logical pixel.
  static QImage Strip(QColor lit, QColor unlit, QColor background, int scale);
};

}  // namespace mawarin::assets
