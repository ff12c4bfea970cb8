#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>

#include "assets/Fonts.h"

namespace mawarin::assets {

// The parts of a picture that its twin, scaled smoothly by the game to a screen ratio between
// whole ones, would blur: one-pixel lines, dotted rows, small texts. The picture lists them as it
// draws them, and its twin carries the list in the PNG text entry "CrispParts", from which the
// game draws them anew at such a ratio (platform/pictures/internal/CrispParts.h reads it).
class CrispParts {
 public:
  static constexpr const char* kTextKey = "CrispParts";

  enum class Align { kCentre, kRightBottom, kLeftBottom, kBaseline };

  // An area of one flat colour that holds parts, cleared before they are drawn anew. The game
  // clears every device pixel the area touches, so the picture keeps one logical pixel around it
  // in that colour or in other such areas.
  void Clear(const QRect& area, QColor colour);
  // A line one logical pixel thick.
  void Rule(const QRect& line, QColor colour);
  // A row of dots of one pixel with one pixel between, from x over `width` pixels.
  void Dots(int x, int y, int width, QColor colour);
  // A text in the typeface at `size` logical pixels, its ink box aligned on the anchor as the
  // generator's own Fonts draw it (or its pen's start there, kBaseline), clipped to the box.
  void Text(const QRect& box, QPointF anchor, Align align, double size, Fonts::Weight weight, QColor ink,
            const QString& text);

  // The list: the clearings first, then the other parts in the order given.
  QString List() const;
  // Sets the list as the image's text entry.
  void AttachTo(QImage& image) const;

 private:
  QStringList clears_;
  QStringList parts_;
};

}  // namespace mawarin::assets
