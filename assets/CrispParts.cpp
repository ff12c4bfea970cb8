/*
 * Records picture parts as text lines, one per call, in two lists, so that List puts all clearings
 * before the other parts whatever order the calls come in. Each line is a keyword followed by
 * space-separated fields. AttachTo stores the joined list in the image under kTextKey.
 */
#include "assets/CrispParts.h"

namespace mawarin::assets {

namespace {

// A rectangle becomes "x y width height".
QString Rect(const QRect& r) { return QString("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// Colours are written as #rrggbb, so alpha is not kept.
QString Colour(QColor c) { return c.name(QColor::HexRgb); }

// Up to 12 significant digits without trailing zeros, so 2.5 is written "2.5" and 14.0 is written
// "14".
QString Number(double value) { return QString::number(value, 'g', 12); }

QString AlignName(CrispParts::Align align) {
  switch (align) {
    case CrispParts::Align::kCentre:
      return "centre";
    case CrispParts::Align::kRightBottom:
      return "right-bottom";
    case CrispParts::Align::kLeftBottom:
      return "left-bottom";
    case CrispParts::Align::kBaseline:
      break;
  }
  // kBaseline, and any value outside the enum, is written "baseline".
  return "baseline";
}

}  // namespace

void CrispParts::Clear(const QRect& area, QColor colour) { clears_ << "clear " + Rect(area) + " " + Colour(colour); }

void CrispParts::Rule(const QRect& line, QColor colour) { parts_ << "rule " + Rect(line) + " " + Colour(colour); }

void CrispParts::Dots(int x, int y, int width, QColor colour) {
  parts_ << QString("dots %1 %2 %3 ").arg(x).arg(y).arg(width) + Colour(colour);
}

void CrispParts::Text(const QRect& box, QPointF anchor, Align align, double size, Fonts::Weight weight, QColor ink,
                      const QString& text) {
  // The text is the last field, after every fixed one.
  parts_ << "text " + Rect(box) + " " + Number(anchor.x()) + " " + Number(anchor.y()) + " " + AlignName(align) + " " +
                Number(size) + (weight == Fonts::Weight::kBold ? " bold " : " regular ") + Colour(ink) + " " + text;
}

QString CrispParts::List() const { return (clears_ + parts_).join('\n'); }

void CrispParts::AttachTo(QImage& image) const { image.setText(kTextKey, List()); }

}  // namespace mawarin::assets
