#include "assets/EmblemArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include "assets/DiscArt.h"
#include "assets/Palette.h"
#include "assets/PixelFont.h"
#include "assets/Raster.h"

namespace mawarin::assets {

namespace {

const QRectF kTile(0.5, 0.5, 31.0, 31.0);
constexpr double kTileRound = 7.0;

QImage WhiteSquare() { return Raster::Canvas(EmblemArt::kIconSize, EmblemArt::kIconSize, QColor(255, 255, 255)); }

void PaintTile(QPainter& painter, QColor top, QColor bottom) {
  QLinearGradient fill(kTile.topLeft(), kTile.bottomLeft());
  fill.setColorAt(0.0, top);
  fill.setColorAt(1.0, bottom);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(kTile, kTileRound, kTileRound);
}

}  // namespace

QImage EmblemArt::Icon() {
  QImage icon = WhiteSquare();
  QPainter painter(&icon);
  Raster::Smooth(painter);
  PaintTile(painter, Palette::FieldCentre(), Palette::FieldEdge());
  painter.translate(16.0, 16.0);

  const double mark_degrees = DiscArt::PositionDegrees(4);
  painter.save();
  painter.rotate(mark_degrees);
  QPolygonF mark;
  mark << QPointF(0.0, -11.2) << QPointF(3.0, -14.8) << QPointF(-3.0, -14.8);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Palette::Mark());
  painter.drawPolygon(mark);
  painter.restore();

  DiscArt::PaintDisc(painter, 10.0, mark_degrees);
  painter.end();
  return Raster::Opaque(icon);
}

QImage EmblemArt::MakerLogo() {
  QImage logo = WhiteSquare();
  QPainter painter(&logo);
  Raster::Smooth(painter);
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

QImage EmblemArt::TargetSystem() {
  QImage picture = Raster::Canvas(kBadgeWidth, kBadgeTop + kBadgeHeight, QColor(255, 255, 255));
  const QColor plate(0x2b, 0x34, 0x44);
  for (int y = kBadgeTop; y < kBadgeTop + kBadgeHeight; ++y) {
    for (int x = 0; x < kBadgeWidth; ++x) {
      const bool corner = (x == 0 || x == kBadgeWidth - 1) && (y == kBadgeTop || y == kBadgeTop + kBadgeHeight - 1);
      if (!corner) picture.setPixelColor(x, y, plate);
    }
  }
  const QString name = QString::fromLatin1("LINUX");
  PixelFont::DrawSmall(picture, name, (kBadgeWidth - PixelFont::SmallWidth(name)) / 2, kBadgeTop + 1,
                       QColor(0xf2, 0xc1, 0x4e));
  return Raster::Opaque(picture);
}

}  // namespace mawarin::assets
