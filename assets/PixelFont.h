#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace mawarin::assets {

// Hand-set bitmap figures for sizes where outlines would blur: 5 × 9 figures for the history
// lines and 3 × 5 figures for the line numbers and the badge.
class PixelFont {
 public:
  static constexpr int kFigureWidth = 5;
  static constexpr int kFigureHeight = 9;
  static constexpr int kSmallWidth = 3;
  static constexpr int kSmallHeight = 5;
  static constexpr int kMinus = 10;

  // Figure 0 to 9, or kMinus, with its top-left pixel at (x, y).
  static void DrawFigure(QImage& target, int glyph, int x, int y, QColor ink);

  // Small upper-case letters and figures (those that are drawn), 1 pixel apart; returns the
  // width drawn. Each character's width is its own.
  static int DrawSmall(QImage& target, const QString& text, int x, int y, QColor ink);
  static int SmallWidth(const QString& text);
};

}  // namespace mawarin::assets
