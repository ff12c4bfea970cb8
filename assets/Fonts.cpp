/*
 * Loads the program's typeface from fixed file paths and draws captions with it, either as hinted
 * glyph runs on whole device pixels or as outlines stretched onto a box. Text is turned into
 * glyphs and pen positions in one place, Shape, so InkBox, Outline and the drawn runs all agree on
 * the same layout. DrawAligned and DrawAt load the face at the logical size times the painter's
 * scale. They map the logical point into device pixels and draw with the painter's transform
 * reset, so hinting happens at the true device size.
 */
#include "assets/Fonts.h"

#include <QGlyphRun>
#include <QTransform>
#include <QVector>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace mawarin::assets {

namespace {

struct Shaped {
  QVector<quint32> glyphs;
  QVector<QPointF> positions;  // pen positions, whole pixels from the start
};

Shaped Shape(const QString& text, const QRawFont& font) {
  Shaped shaped;
  shaped.glyphs = font.glyphIndexesForString(text);
  for (const quint32 glyph : shaped.glyphs) {
    // Glyph index 0 is a font's missing-glyph slot, so a character that the face lacks stops the
    // drawing instead of drawing a box.
    if (glyph == 0) throw std::runtime_error("the typeface has no glyph for a character of \"" + text.toStdString() + "\"");
  }
  const QVector<QPointF> advances = font.advancesForGlyphIndexes(shaped.glyphs);
  double pen = 0.0;
  for (const QPointF& advance : advances) {
    // Each start is the rounded running sum, not a sum of rounded advances, so errors do not pile
    // up. For example, advances of 6.4 and 6.4 give pens at 0, 6 and 13.
    shaped.positions.push_back(QPointF(std::round(pen), 0.0));
    pen += advance.x();
  }
  return shaped;
}

// The scale of the painter's transform: the device pixels per logical pixel of the pictures,
// which are drawn at whole scales without rotation.
double DeviceScale(const QPainter& painter) { return painter.transform().m11(); }

void DrawRun(QPainter& painter, const QString& text, const QRawFont& font, QPointF device_origin, QColor ink) {
  const Shaped shaped = Shape(text, font);
  QGlyphRun run;
  run.setRawFont(font);
  run.setGlyphIndexes(shaped.glyphs);
  run.setPositions(shaped.positions);
  painter.save();
  // The run's positions and origin are already in device pixels, so the scale has to come off
  // before drawing.
  painter.resetTransform();
  painter.setPen(ink);
  painter.drawGlyphRun(device_origin, run);
  painter.restore();
}

}  // namespace

QRawFont Fonts::Typeface(double pixel_size, Weight weight) {
  const char* file = weight == Weight::kBold ? kBoldFile : kRegularFile;
  // The check comes first so that the error names the missing file and the package that provides
  // it.
  if (!std::filesystem::exists(file)) {
    throw std::runtime_error(std::string("the typeface ") + kFamily + " is not installed (" + file +
                             ", Debian package fonts-noto-cjk)");
  }
  QRawFont font(QString::fromUtf8(file), pixel_size, QFont::PreferFullHinting);
  // A .ttc file holds several faces, so the family check rejects a file whose loaded face is not
  // the expected family.
  if (!font.isValid() || font.familyName() != QLatin1String(kFamily)) {
    throw std::runtime_error(std::string(file) + " does not hold " + kFamily + " as its first face");
  }
  return font;
}

QRectF Fonts::InkBox(const QString& text, const QRawFont& font) {
  const Shaped shaped = Shape(text, font);
  QRectF box;
  for (int i = 0; i < shaped.glyphs.size(); ++i) {
    // The box is the union of each glyph's outline bounds, shifted to its pen position; with no
    // glyphs it stays an empty rectangle.
    box |= font.pathForGlyph(shaped.glyphs[i]).boundingRect().translated(shaped.positions[i]);
  }
  return box;
}

void Fonts::DrawAligned(QPainter& painter, const QString& text, Weight weight, double size, QPointF point,
                        Qt::Alignment alignment, QColor ink) {
  const QRawFont font = Typeface(size * DeviceScale(painter), weight);
  const QRectF box = InkBox(text, font);
  const QPointF device_point = painter.transform().map(point);
  // Each axis defaults to the box's centre, and each flag replaces one coordinate. For example,
  // AlignRight with AlignBottom anchors the bottom-right corner of the ink on the point.
  QPointF anchor = box.center();
  if (alignment & Qt::AlignLeft) anchor.setX(box.left());
  if (alignment & Qt::AlignRight) anchor.setX(box.right());
  if (alignment & Qt::AlignTop) anchor.setY(box.top());
  if (alignment & Qt::AlignBottom) anchor.setY(box.bottom());
  const QPointF shift = device_point - anchor;
  // The shift is rounded so that the run's origin, and with it every whole-pixel pen position,
  // lands on device pixels.
  DrawRun(painter, text, font, QPointF(std::round(shift.x()), std::round(shift.y())), ink);
}

void Fonts::DrawAt(QPainter& painter, const QString& text, Weight weight, double size, QPointF origin, QColor ink) {
  const QPointF device_origin = painter.transform().map(origin);
  DrawRun(painter, text, Typeface(size * DeviceScale(painter), weight),
          QPointF(std::round(device_origin.x()), std::round(device_origin.y())), ink);
}

void Fonts::DrawFitted(QPainter& painter, const QString& text, Weight weight, const QRectF& box, QColor ink) {
  // Outlines at a large size, so that the squeezed shapes keep their detail.
  const QRawFont font = Typeface(100.0, weight);
  const QPainterPath outline = Outline(text, font);
  const QRectF ink_box = outline.boundingRect();
  QTransform fit;
  fit.translate(box.left(), box.top());
  // The steps apply to points in reverse order: move the ink box's corner to the origin, stretch
  // each axis on its own, then move it onto the box. For example, a 300 × 70 outline stretched
  // into a 13 × 5 box scales by about 0.043 across and 0.071 down.
  fit.scale(box.width() / ink_box.width(), box.height() / ink_box.height());
  fit.translate(-ink_box.left(), -ink_box.top());
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  painter.drawPath(fit.map(outline));
  painter.restore();
}

QPainterPath Fonts::Outline(const QString& text, const QRawFont& font) {
  const Shaped shaped = Shape(text, font);
  QPainterPath path;
  for (int i = 0; i < shaped.glyphs.size(); ++i) {
    path.addPath(font.pathForGlyph(shaped.glyphs[i]).translated(shaped.positions[i]));
  }
  return path;
}

}  // namespace mawarin::assets
