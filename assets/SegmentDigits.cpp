/*
 * Draws eleven seven-segment glyphs into one vertical strip. Each glyph's cell is clipped and
 * shifted down by its index, and all seven segment polygons are filled in either the lit or the
 * unlit colour according to kLit. The segments are hexagonal bars built on fixed centre lines,
 * shortened by a gap at both ends and sheared by Slanted so the figure leans.
 */
#include "assets/SegmentDigits.h"

#include <QPainter>
#include <QPolygonF>
#include <array>

#include "assets/Raster.h"

namespace mawarin::assets {

namespace {

// IsLit compares a letter's offset from 'a' with these values, so kA to kG must stay in
// alphabetical order starting at zero.
enum Segment { kA, kB, kC, kD, kE, kF, kG, kSegments };

// Which segments each glyph lights: a top, b upper right, c lower right, d bottom, e lower
// left, f upper left, g middle.
constexpr std::array<const char*, 11> kLit = {"abcdef", "bc",     "abdeg", "abcdg",
                                              "bcfg",   "acdfg",  "acdefg", "abc",
                                              "abcdefg", "abcdfg", "g"};

// Segment centre lines; with a thickness of 3 the bars lie on whole pixel rows.
constexpr double kLeft = 3.5;
constexpr double kRight = 11.5;
constexpr double kTop = 2.5;
constexpr double kMiddle = 10.5;
constexpr double kBottom = 18.5;
constexpr double kThick = 2.9;
constexpr double kGap = 0.6;
constexpr double kSlant = 0.08;

// Shears around the middle row, moving points above kMiddle right and points below it left. At
// kTop the shift is (10.5-2.5)*0.08 = 0.64 pixels; on kMiddle it is zero.
QPointF Slanted(double x, double y) { return {x + (kMiddle - y) * kSlant, y}; }

// Equal y values mark a horizontal bar. Both kinds become six-point hexagons with pointed ends,
// reaching half the thickness to each side of the centre line, and kGap keeps neighbouring bars
// from touching.
QPolygonF Bar(double x1, double y1, double x2, double y2) {
  const double h = kThick / 2.0;
  QPolygonF bar;
  if (y1 == y2) {
    x1 += kGap;
    x2 -= kGap;
    bar << Slanted(x1, y1) << Slanted(x1 + h, y1 - h) << Slanted(x2 - h, y1 - h) << Slanted(x2, y1)
        << Slanted(x2 - h, y1 + h) << Slanted(x1 + h, y1 + h);
  } else {
    y1 += kGap;
    y2 -= kGap;
    bar << Slanted(x1, y1) << Slanted(x1 + h, y1 + h) << Slanted(x1 + h, y2 - h) << Slanted(x1, y2)
        << Slanted(x1 - h, y2 - h) << Slanted(x1 - h, y1 + h);
  }
  return bar;
}

QPolygonF SegmentShape(int segment) {
  switch (segment) {
    case kA: return Bar(kLeft, kTop, kRight, kTop);
    case kB: return Bar(kRight, kTop, kRight, kMiddle);
    case kC: return Bar(kRight, kMiddle, kRight, kBottom);
    case kD: return Bar(kLeft, kBottom, kRight, kBottom);
    case kE: return Bar(kLeft, kMiddle, kLeft, kBottom);
    case kF: return Bar(kLeft, kTop, kLeft, kMiddle);
    // kG, and any other value, gives the middle bar.
    default: return Bar(kLeft, kMiddle, kRight, kMiddle);
  }
}

bool IsLit(int glyph, int segment) {
  // kLit.at throws std::out_of_range for a glyph index outside 0 to 10.
  for (const char* s = kLit.at(static_cast<std::size_t>(glyph)); *s != '\0'; ++s) {
    if (*s - 'a' == segment) return true;
  }
  return false;
}

}  // namespace

QImage SegmentDigits::Strip(QColor lit, QColor unlit, QColor background, int scale) {
  QImage strip = Raster::Canvas(kWidth, kHeight * 11, scale, background);
  QPainter painter(&strip);
  Raster::Smooth(painter);
  Raster::Logical(painter, scale);
  painter.setPen(Qt::NoPen);
  for (int glyph = 0; glyph < 11; ++glyph) {
    painter.save();
    // The clip keeps a slanted or smoothed edge from spilling into the next glyph's cell.
    painter.setClipRect(0, glyph * kHeight, kWidth, kHeight);
    painter.translate(0.0, glyph * kHeight);
    for (int segment = 0; segment < kSegments; ++segment) {
      painter.setBrush(IsLit(glyph, segment) ? lit : unlit);
      painter.drawPolygon(SegmentShape(segment));
    }
    painter.restore();
  }
  painter.end();
  return Raster::Opaque(strip);
}

}  // namespace mawarin::assets
