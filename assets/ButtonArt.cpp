/*
 * Draws the start button's three looks and its mask, each at a given scale. Every look goes
 * through Paint: the panel-coloured ground is filled first, then smoothing is switched on and a
 * rounded key is drawn with a gradient, edge colour and caption ink chosen by the look. The pushed
 * look moves the key, its gradient and its caption one logical pixel down. Mask draws the same key
 * shape at no drop, without antialiasing, in black on white.
 */
#include "assets/ButtonArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QString>

#include "assets/Fonts.h"
#include "assets/Palette.h"
#include "assets/Raster.h"
#include "game/ViewGeometry.h"

namespace mawarin::assets {

namespace {

namespace button = view_geometry::start_button;

enum class Look { kNormal, kPushed, kDisabled };

// The key in logical pixels, from x 8 to 72 and y 6 to 33; kRound is half its height (27 / 2 =
// 13.5), so both ends are full half circles.
const QRectF kKey(8.0, 6.0, 64.0, 27.0);
constexpr double kRound = 13.5;
constexpr double kCaptionSize = 14.0;

// `drop` moves the key down: 1.5 for the normal look's shadow, 1.0 for the pushed key, 0
// otherwise.
QPainterPath KeyShape(double drop) {
  QPainterPath key;
  key.addRoundedRect(kKey.translated(0.0, drop), kRound, kRound);
  return key;
}

// The column under the score panel: its colour, with the panel's side edges carried on and the
// bottom edge closing the column.
void PaintGround(QPainter& painter) {
  constexpr int w = button::kWidth;
  constexpr int h = button::kHeight;
  // The ground is painted before Paint turns smoothing on, so the panel colour and its edge lines
  // are laid first and the key is drawn over them.
  Raster::FillPixels(painter, QRect(0, 0, w, h), Palette::Panel());
  Raster::FillPixels(painter, QRect(0, 0, 1, h), Palette::PanelLight());
  Raster::FillPixels(painter, QRect(w - 1, 0, 1, h), Palette::PanelDark());
  Raster::FillPixels(painter, QRect(1, h - 1, w - 1, 1), Palette::PanelDark());
}

QImage Paint(Look look, int scale) {
  QImage image = Raster::Canvas(button::kWidth, button::kHeight, scale);
  QPainter painter(&image);
  Raster::Logical(painter, scale);
  PaintGround(painter);
  Raster::Smooth(painter);
  const double drop = look == Look::kPushed ? 1.0 : 0.0;

  // Only the normal look gets a dark copy of the key 1.5 pixels lower, which shows as a shadow
  // under its bottom edge; the pushed key has no shadow.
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
      // The pushed key's edge is a half mix of the button's and the panel's dark colours, and its
      // ink is mixed with the button colour at 0.15.
      edge = Raster::Mix(Palette::ButtonDark(), Palette::PanelDark(), 0.5);
      ink = Raster::Mix(Palette::ButtonText(), Palette::Button(), 0.15);
      break;
    case Look::kDisabled:
      // Both stops are the same colour, so the disabled key is flat.
      body.setColorAt(0.0, Palette::ButtonOff());
      body.setColorAt(1.0, Palette::ButtonOff());
      edge = Palette::PanelDark();
      ink = Palette::ButtonOffText();
      break;
  }
  // The gradient's ends are moved by the same drop as the key, so the shading stays aligned with
  // the key in the pushed look.
  body.setStart(kKey.topLeft() + QPointF(0.0, drop));
  body.setFinalStop(kKey.bottomLeft() + QPointF(0.0, drop));
  painter.setBrush(body);
  painter.setPen(QPen(edge, 1.0));
  painter.drawPath(KeyShape(drop));

  const QPointF centre = kKey.center() + QPointF(0.0, drop);
  Fonts::DrawCentred(painter, QString::fromUtf8(ButtonArt::kCaption), Fonts::Weight::kBold, kCaptionSize, centre, ink);
  painter.end();
  return Raster::Opaque(image);
}

}  // namespace

QImage ButtonArt::Normal(int scale) { return Paint(Look::kNormal, scale); }
QImage ButtonArt::Pushed(int scale) { return Paint(Look::kPushed, scale); }
QImage ButtonArt::Disabled(int scale) { return Paint(Look::kDisabled, scale); }

QImage ButtonArt::Mask(int scale) {
  QImage mask = Raster::Canvas(button::kWidth, button::kHeight, scale, QColor(255, 255, 255));
  QPainter painter(&mask);
  // Antialiasing is off, so every mask pixel is either the white canvas or the black key, with no
  // grey edge.
  painter.setRenderHint(QPainter::Antialiasing, false);
  Raster::Logical(painter, scale);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0));
  painter.drawPath(KeyShape(0.0));
  painter.end();
  return Raster::Opaque(mask);
}

}  // namespace mawarin::assets
