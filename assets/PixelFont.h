#pragma once

#include <QColor>
#include <QPainter>
#include <QString>

namespace mawarin::assets {

// Hand-set 3 × 5 bitmap letters and figures for the smallest texts at one device pixel per
// logical pixel (the history's line numbers and the badge), where outlines would blur.
class PixelFont {
 public:
  static constexpr int kSmallHeight = 5;

  // Small upper-case letters and figures (those that are drawn), 1 pixel apart, with the top-left
  // pixel at (x, y); returns the width drawn. Each character's width is its own.
  static int DrawSmall(QPainter& painter, const QString& text, int x, int y, QColor ink);
  static int SmallWidth(const QString& text);
};

}  // namespace mawarin::assets
