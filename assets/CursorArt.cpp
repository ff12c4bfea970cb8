#include "assets/CursorArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <stdexcept>

#include "assets/Raster.h"
#include "game/ResourceNames.h"

namespace mawarin::assets {

namespace {

const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);

// A clear cursor canvas and a painter on it that draws in logical pixels.
struct Sheet {
  explicit Sheet(int scale) : image(Raster::Canvas(CursorArt::kSize, CursorArt::kSize, scale)), painter(&image) {
    Raster::Smooth(painter);
    Raster::Logical(painter, scale);
  }
  QImage Done() {
    painter.end();
    return image;
  }
  QImage image;
  QPainter painter;
};

void Outlined(QPainter& painter, const QPainterPath& shape, double outline) {
  painter.setPen(QPen(kInk, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(kPaper);
  painter.drawPath(shape);
}

// A pointing hand; the fingertip is the hot spot.
CursorArt::Cursor Hand(int scale) {
  Sheet sheet(scale);
  QPainter& painter = sheet.painter;
  QPainterPath palm;
  palm.addRoundedRect(QRectF(6.5, 10.5, 14.0, 11.0), 3.5, 3.5);
  QPainterPath thumb;
  thumb.addPolygon(QPolygonF({QPointF(7.5, 19.0), QPointF(2.0, 13.6), QPointF(2.6, 11.6),
                              QPointF(4.6, 11.4), QPointF(8.5, 14.5)}));
  thumb.closeSubpath();
  Outlined(painter, palm.united(thumb), 1.3);

  // The curled fingers, right to left, so that each one's edge shows over its neighbour.
  const QRectF curled[] = {QRectF(17.0, 9.0, 3.6, 6.0), QRectF(13.6, 8.0, 3.8, 7.0),
                           QRectF(10.2, 7.0, 3.8, 8.0)};
  for (const QRectF& finger : curled) {
    QPainterPath shape;
    shape.addRoundedRect(finger, 1.8, 1.8);
    Outlined(painter, shape, 1.1);
  }
  QPainterPath index;
  index.addRoundedRect(QRectF(6.5, 1.0, 4.0, 15.0), 2.0, 2.0);
  Outlined(painter, index, 1.2);
  // Fill the seams where the fingers meet the palm, so the hand reads as one piece.
  painter.setPen(Qt::NoPen);
  painter.setBrush(kPaper);
  painter.drawRect(QRectF(7.3, 13.0, 12.5, 2.6));
  return {sheet.Done(), QPoint(8, 1) * scale};
}

// The usual arrow: nothing to aim at.
CursorArt::Cursor Arrow(int scale) {
  Sheet sheet(scale);
  QPainter& painter = sheet.painter;
  QPainterPath arrow;
  arrow.addPolygon(QPolygonF({QPointF(1.5, 1.5), QPointF(1.5, 18.5), QPointF(5.7, 14.6),
                              QPointF(8.6, 21.2), QPointF(11.4, 20.0), QPointF(8.6, 13.6),
                              QPointF(14.2, 13.6)}));
  arrow.closeSubpath();
  painter.setPen(QPen(kPaper, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
  painter.setBrush(kInk);
  painter.drawPath(arrow);
  return {sheet.Done(), QPoint(1, 1) * scale};
}

// A sight: the disc runs and a press stops it.
CursorArt::Cursor Sight(int scale) {
  Sheet sheet(scale);
  QPainter& painter = sheet.painter;
  const QPointF centre(15.5, 15.5);
  const auto draw = [&](QColor colour, double width) {
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 7.0, 7.0);
    for (const QPointF& d : {QPointF(0, -1), QPointF(1, 0), QPointF(0, 1), QPointF(-1, 0)}) {
      painter.drawLine(centre + d * 3.5, centre + d * 11.5);
    }
  };
  draw(kPaper, 3.6);
  draw(kInk, 1.5);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kPaper);
  painter.drawEllipse(centre, 1.8, 1.8);
  painter.setBrush(kInk);
  painter.drawEllipse(centre, 1.0, 1.0);
  return {sheet.Done(), QPoint(15, 15) * scale};
}

}  // namespace

CursorArt::Cursor CursorArt::Make(int number, int scale) {
  switch (number) {
    case ResourceNames::kButtonCursor: return Hand(scale);
    case ResourceNames::kWheel1Cursor: return Arrow(scale);
    case ResourceNames::kWheel2Cursor: return Sight(scale);
    default: throw std::invalid_argument("no cursor of that number");
  }
}

QImage CursorArt::Stamped(const Cursor& cursor) {
  QImage image = cursor.image.convertToFormat(QImage::Format_ARGB32);
  image.setText("HotSpot", QString("%1,%2").arg(cursor.hot_spot.x()).arg(cursor.hot_spot.y()));
  return image;
}

}  // namespace mawarin::assets
