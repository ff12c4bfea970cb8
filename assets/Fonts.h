#pragma once

#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QString>

namespace mawarin::assets {

// The Japanese captions' typeface. It is read from its file, not chosen by the font
// configuration, and drawn as outlines, so that every build draws the same pixels.
class Fonts {
 public:
  // Throws std::runtime_error when the typeface is not installed.
  static QFont Gothic(double pixel_size, bool bold = false);

  // The outline of the text with its visual centre at the point.
  static QPainterPath CentredText(const QString& text, const QFont& font, QPointF centre);
};

}  // namespace mawarin::assets
