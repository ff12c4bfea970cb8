/*
 * Paints the About box's small pictures. Icon and DesktopIcon share PaintIcon, which draws a
 * rounded tile in the field's colours, an amber mark turned to disc position 4, and the disc from
 * DiscArt turned to the same angle, all on a 32-unit square. Icon draws that square at scale 1 or
 * 2 on a white canvas and passes it through Raster::Opaque, while DesktopIcon stretches the same
 * drawing to any pixel size and returns ARGB32. MakerLogo and TargetSystem paint their own shapes
 * rather than going through PaintIcon.
 */
#include "assets/EmblemArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include "assets/DiscArt.h"
#include "assets/Fonts.h"
#include "assets/Palette.h"
#include "assets/PixelFont.h"
#include "assets/Raster.h"

namespace mawarin::assets {

namespace {

// Inset by half a unit, so the rounded edge of a 31-unit tile lies inside the 32-unit square with
// room for its smoothed rim.
const QRectF kTile(0.5, 0.5, 31.0, 31.0);
constexpr double kTileRound = 7.0;

void PaintTile(QPainter& painter, QColor top, QColor bottom) {
  QLinearGradient fill(kTile.topLeft(), kTile.bottomLeft());
  fill.setColorAt(0.0, top);
  fill.setColorAt(1.0, bottom);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(kTile, kTileRound, kTileRound);
}

void PaintIcon(QPainter& painter) {
  PaintTile(painter, Palette::FieldCentre(), Palette::FieldEdge());
  // From here the origin is the tile's centre, (16, 16), so the rotation below and PaintDisc both
  // turn about the disc's axis.
  painter.translate(16.0, 16.0);

  const double mark_degrees = DiscArt::PositionDegrees(4);
  // The save and restore keep the rotation off PaintDisc, which turns its own arrow by the angle
  // it is given.
  painter.save();
  painter.rotate(mark_degrees);
  QPolygonF mark;
  // A triangle whose tip sits at radius 11.2 and whose base sits at 14.8, just outside the disc's
  // radius of 10. It points inward at the top before the rotation.
  mark << QPointF(0.0, -11.2) << QPointF(3.0, -14.8) << QPointF(-3.0, -14.8);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Palette::Mark());
  painter.drawPolygon(mark);
  painter.restore();

  DiscArt::PaintDisc(painter, 10.0, mark_degrees);
}

}  // namespace

QImage EmblemArt::Icon(int scale) {
  QImage icon = Raster::Canvas(kIconSize, kIconSize, scale, QColor(255, 255, 255));
  QPainter painter(&icon);
  Raster::Smooth(painter);
  Raster::Logical(painter, scale);
  PaintIcon(painter);
  painter.end();
  return Raster::Opaque(icon);
}

QImage EmblemArt::DesktopIcon(int size) {
  QImage icon = Raster::Canvas(size, size);
  QPainter painter(&icon);
  Raster::Smooth(painter);
  // The 32-unit drawing is stretched to the requested size, for example 1.5 device pixels per unit
  // for a 48-pixel icon.
  painter.scale(size / static_cast<double>(kIconSize), size / static_cast<double>(kIconSize));
  PaintIcon(painter);
  painter.end();
  return icon.convertToFormat(QImage::Format_ARGB32);
}

QImage EmblemArt::MakerLogo(int scale) {
  QImage logo = Raster::Canvas(kIconSize, kIconSize, scale, QColor(255, 255, 255));
  QPainter painter(&logo);
  Raster::Smooth(painter);
  Raster::Logical(painter, scale);
  PaintTile(painter, QColor(0xcf, 0x64, 0x3d), QColor(0x93, 0x37, 0x22));

  // A falcon's wing sweeping over a K.
  const QColor cream(0xfb, 0xec, 0xd8);
  painter.setPen(QPen(cream, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawLine(QPointF(11.0, 8.5), QPointF(11.0, 24.0));
  painter.drawLine(QPointF(11.5, 17.0), QPointF(21.0, 8.5));
  painter.drawLine(QPointF(14.5, 14.5), QPointF(22.0, 24.0));
  QPainterPath wing;
  wing.moveTo(4.5, 12.0);
  wing.cubicTo(9.0, 4.0, 20.0, 3.0, 27.5, 6.0);
  wing.cubicTo(21.0, 5.5, 13.0, 6.5, 4.5, 12.0);
  painter.setPen(QPen(QColor(0xf6, 0xc3, 0x8e), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(QColor(0xf6, 0xc3, 0x8e));
  painter.drawPath(wing);
  painter.end();
  return Raster::Opaque(logo);
}

QImage EmblemArt::TargetSystem(int scale) {
  // The canvas is 16 × 40 logical pixels; only rows 32 to 39 hold the badge, and the rows above
  // stay white.
  QImage picture = Raster::Canvas(kBadgeWidth, kBadgeTop + kBadgeHeight, scale, QColor(255, 255, 255));
  QPainter painter(&picture);
  Raster::Logical(painter, scale);
  const QColor plate(0x2b, 0x34, 0x44);
  const QColor ink(0xf2, 0xc1, 0x4e);
  // Columns 1 to 14 fill the plate's full height, and the edge columns skip its first and last
  // rows, so each corner pixel stays white.
  Raster::FillPixels(painter, QRect(1, kBadgeTop, kBadgeWidth - 2, kBadgeHeight), plate);
  Raster::FillPixels(painter, QRect(0, kBadgeTop + 1, 1, kBadgeHeight - 2), plate);
  Raster::FillPixels(painter, QRect(kBadgeWidth - 1, kBadgeTop + 1, 1, kBadgeHeight - 2), plate);
  const QString name = QString::fromLatin1("LINUX");
  // Both branches use the small pixel font's width and height as the box for the word, so the two
  // scales cover the same pixels.
  if (scale == 1) {
    PixelFont::DrawSmall(painter, name, (kBadgeWidth - PixelFont::SmallWidth(name)) / 2, kBadgeTop + 1, ink);
  } else {
    // The letters of the small pixel font's box, drawn from the typeface's outlines.
    Raster::Smooth(painter);
    const int width = PixelFont::SmallWidth(name);
    Fonts::DrawFitted(painter, name, Fonts::Weight::kBold,
                      QRectF((kBadgeWidth - width) / 2, kBadgeTop + 1, width, PixelFont::kSmallHeight), ink);
  }
  painter.end();
  return Raster::Opaque(picture);
}

}  // namespace mawarin::assets
