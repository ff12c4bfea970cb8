#include "assets/ButtonArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include "assets/Fonts.h"
#include "assets/Palette.h"
#include "assets/Raster.h"

namespace mawarin::assets {

namespace {

enum class Look { kNormal, kPushed, kDisabled };

const QRectF kKey(8.0, 6.0, 64.0, 27.0);
constexpr double kRound = 13.5;

QPainterPath KeyShape(double drop) {
  QPainterPath key;
  key.addRoundedRect(kKey.translated(0.0, drop), kRound, kRound);
  return key;
}

// The column under the score panel: its colour, with the panel's side edges carried on and the
// bottom edge closing the column.
QImage Ground() {
  QImage ground = Raster::Canvas(ButtonArt::kWidth, ButtonArt::kHeight, Palette::Panel());
  QPainter painter(&ground);
  painter.setPen(Palette::PanelLight());
  painter.drawLine(0, 0, 0, ButtonArt::kHeight - 1);
  painter.setPen(Palette::PanelDark());
  painter.drawLine(ButtonArt::kWidth - 1, 0, ButtonArt::kWidth - 1, ButtonArt::kHeight - 1);
  painter.drawLine(1, ButtonArt::kHeight - 1, ButtonArt::kWidth - 1, ButtonArt::kHeight - 1);
  return ground;
}

QImage Paint(Look look) {
  QImage image = Ground();
  QPainter painter(&image);
  Raster::Smooth(painter);
  const double drop = look == Look::kPushed ? 1.0 : 0.0;

  if (look == Look::kNormal) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::PanelDark());
    painter.drawPath(KeyShape(1.5));
  }

  QLinearGradient body(kKey.topLeft(), kKey.bottomLeft());
  QColor ink;
  QColor edge;
  switch (look) {
    case Look::kNormal:
      body.setColorAt(0.0, Palette::ButtonLight());
      body.setColorAt(1.0, Palette::Button());
      edge = Palette::ButtonDark();
      ink = Palette::ButtonText();
      break;
    case Look::kPushed:
      body.setColorAt(0.0, Palette::Button());
      body.setColorAt(1.0, Palette::ButtonDark());
      edge = Raster::Mix(Palette::ButtonDark(), Palette::PanelDark(), 0.5);
      ink = Raster::Mix(Palette::ButtonText(), Palette::Button(), 0.15);
      break;
    case Look::kDisabled:
      body.setColorAt(0.0, Palette::ButtonOff());
      body.setColorAt(1.0, Palette::ButtonOff());
      edge = Palette::PanelDark();
      ink = Palette::ButtonOffText();
      break;
  }
  body.setStart(kKey.topLeft() + QPointF(0.0, drop));
  body.setFinalStop(kKey.bottomLeft() + QPointF(0.0, drop));
  painter.setBrush(body);
  painter.setPen(QPen(edge, 1.0));
  painter.drawPath(KeyShape(drop));

  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  const QPointF centre = kKey.center() + QPointF(0.0, drop);
  painter.drawPath(Fonts::CentredText(QString::fromUtf8("スタート"), Fonts::Gothic(13, true), centre));
  painter.end();
  return Raster::Opaque(image);
}

}  // namespace

QImage ButtonArt::Normal() { return Paint(Look::kNormal); }
QImage ButtonArt::Pushed() { return Paint(Look::kPushed); }
QImage ButtonArt::Disabled() { return Paint(Look::kDisabled); }

QImage ButtonArt::Mask() {
  QImage mask = Raster::Canvas(kWidth, kHeight, QColor(255, 255, 255));
  QPainter painter(&mask);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0));
  painter.drawPath(KeyShape(0.0));
  painter.end();
  return Raster::Opaque(mask);
}

}  // namespace mawarin::assets
