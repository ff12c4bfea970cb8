#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>

namespace mawarin::assets {

// The one typeface of the program, Noto Sans CJK JP, for the captions drawn into the pictures.
// It is read from its files by path, never chosen by the font configuration, and no other font
// stands in for a missing glyph: every build draws the same pixels, whatever else the machine
// has installed.
class Fonts {
 public:
  enum class Weight { kRegular, kBold };

  static constexpr const char* kRegularFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  static constexpr const char* kBoldFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
  static constexpr const char* kFamily = "Noto Sans CJK JP";

  // The typeface at a size in device pixels, hinted onto the pixel grid. Throws
  // std::runtime_error when its file is missing or is not the typeface.
  static QRawFont Typeface(double pixel_size, Weight weight = Weight::kRegular);

  // The text's ink box with the pen starting at (0, 0) on the baseline. Throws
  // std::runtime_error for a character that the typeface lacks.
  static QRectF InkBox(const QString& text, const QRawFont& font);

  // Draws the text hinted, in device pixels of the painter's target whatever the painter's
  // scale, with its ink box aligned on the point (logical coordinates; size in logical pixels)
  // and the pen on whole device pixels.
  static void DrawAligned(QPainter& painter, const QString& text, Weight weight, double size, QPointF point,
                          Qt::Alignment alignment, QColor ink);
  static void DrawCentred(QPainter& painter, const QString& text, Weight weight, double size,
                          QPointF centre, QColor ink) {
    DrawAligned(painter, text, weight, size, centre, Qt::AlignCenter, ink);
  }
  // The same with the pen's start on the baseline at the point.
  static void DrawAt(QPainter& painter, const QString& text, Weight weight, double size, QPointF origin,
                     QColor ink);

  // Draws the text's outline with its ink box stretched onto the box (logical coordinates), for
  // a word squeezed into a badge.
  static void DrawFitted(QPainter& painter, const QString& text, Weight weight, const QRectF& box, QColor ink);

  // The text's outline with the pen starting at (0, 0), for labels that need no hinting.
  static QPainterPath Outline(const QString& text, const QRawFont& font);
};

}  // namespace mawarin::assets
