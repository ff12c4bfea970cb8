/*
 * Draws the field background and the frame strips for the disc and the mark at a given scale. Back
 * paints the field's glow, the track ring, the tick dots and the disc's shadow. Each frame is
 * drawn as a transparent layer at its position's angle, combined by Raster::CutOut with the
 * matching square of that background, and blitted into a strip with one column per position. The
 * disc strip has a second row of motion frames, each averaged from 13 layers spread over ±9
 * degrees. Disc and FieldMark therefore need a Back picture made at the same scale.
 */
#include "assets/DiscArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <vector>

#include "assets/Palette.h"
#include "assets/Raster.h"
#include "game/ViewGeometry.h"

namespace mawarin::assets {

namespace {

namespace disc = view_geometry::disc;

constexpr QPointF kFieldCentre(disc::kFieldSize / 2.0, disc::kFieldSize / 2.0);
// Radii from the field centre in logical pixels: the disc is 44.5, the track runs from 49.5 to
// 63.5 with the ticks midway at 56.5, and the mark reaches from its tip at 50 to its base at 62.
constexpr double kDiscRadius = 44.5;
constexpr double kTrackInner = 49.5;
constexpr double kTrackOuter = 63.5;
constexpr double kTickRadius = 56.5;
constexpr double kMarkTip = 50.0;
constexpr double kMarkBase = 62.0;
constexpr double kMarkHalfWidth = 7.4;

// The motion look: the disc seen over about one step either way, the same in both directions
// of turning, so that the mirrored drawing smears it just as well.
constexpr double kBlurDegrees = 9.0;
// The offsets are −9 + 18·i/12, a step of 1.5 degrees; the odd count puts sample 6 exactly on the
// position's angle.
constexpr int kBlurSamples = 13;

void PaintTrack(QPainter& painter) {
  // With the path's default odd-even fill, the two circles fill only the ring between them.
  QPainterPath ring;
  ring.addEllipse(kFieldCentre, kTrackOuter, kTrackOuter);
  ring.addEllipse(kFieldCentre, kTrackInner, kTrackInner);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Palette::Track());
  painter.drawPath(ring);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Palette::TrackEdge(), 1.0));
  painter.drawEllipse(kFieldCentre, kTrackOuter, kTrackOuter);
  painter.drawEllipse(kFieldCentre, kTrackInner, kTrackInner);
}

void PaintTicks(QPainter& painter) {
  painter.setPen(Qt::NoPen);
  for (int k = 0; k < disc::kPositions; ++k) {
    // Every eighth tick is a major one, drawn as a larger dot.
    const bool major = k % 8 == 0;
    painter.save();
    painter.translate(kFieldCentre);
    // Each tick sits straight above the centre before the rotation, so position 0 is at the top
    // and positions advance clockwise.
    painter.rotate(DiscArt::PositionDegrees(k));
    painter.setBrush(major ? Palette::TickMajor() : Palette::TickMinor());
    const double r = major ? 1.9 : 1.2;
    painter.drawEllipse(QPointF(0.0, -kTickRadius), r, r);
    painter.restore();
  }
}

// The disc throws a soft shadow into the field; it lives in the background so that the disc
// frames stay no larger than the disc.
void PaintDiscShadow(QPainter& painter) {
  // The shadow is 1.5 pixels low and reaches 5 pixels past the disc. Its alpha goes from 150 at
  // the centre to 130 at the disc's edge (44.5 / 49.5 ≈ 0.9), then fades to 0.
  const QPointF centre = kFieldCentre + QPointF(0.0, 1.5);
  const double reach = kDiscRadius + 5.0;
  QRadialGradient shade(centre, reach);
  shade.setColorAt(0.0, QColor(0, 0, 0, 150));
  shade.setColorAt(kDiscRadius / reach, QColor(0, 0, 0, 130));
  shade.setColorAt(1.0, QColor(0, 0, 0, 0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(shade);
  painter.drawEllipse(centre, reach, reach);
}

QPolygonF ArrowShape(double radius) {
  // The arrow is given for radius 1, tip up at −0.92 and tail at 0.34, and scaled by `radius`.
  const std::vector<QPointF> unit = {{0.0, -0.92}, {0.19, -0.56}, {0.07, -0.60}, {0.07, 0.22},
                                     {0.15, 0.34}, {0.0, 0.29},   {-0.15, 0.34}, {-0.07, 0.22},
                                     {-0.07, -0.60}, {-0.19, -0.56}};
  QPolygonF shape;
  for (const QPointF& p : unit) shape << p * radius;
  return shape;
}

QImage CutFromBack(const QImage& layer, const QImage& back, int origin, int scale) {
  // The square is read at origin · scale in the background's device pixels and is the size of the
  // layer.
  return Raster::CutOut(layer, back.copy(origin * scale, origin * scale, layer.width(), layer.height()));
}

}  // namespace

// Fractional positions are allowed; a quarter of kPositions gives 90 degrees.
double DiscArt::PositionDegrees(double position) { return position * 360.0 / disc::kPositions; }

// Expects the painter's origin at the disc's centre and leaves its state as it found it. The face
// gradient and the hub are drawn without the rotation, so the lighting stays put. The tick strokes
// and the arrow turn with `degrees`.
void DiscArt::PaintDisc(QPainter& painter, double radius, double degrees) {
  painter.save();
  QRadialGradient face(QPointF(-0.35 * radius, -0.45 * radius), 1.6 * radius);
  face.setColorAt(0.0, Palette::FaceLight());
  face.setColorAt(1.0, Palette::FaceShade());
  painter.setBrush(face);
  painter.setPen(QPen(Palette::FaceRim(), radius * 0.034));
  painter.drawEllipse(QPointF(0.0, 0.0), radius, radius);

  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Palette::FaceDetail(), radius * 0.022));
  painter.drawEllipse(QPointF(0.0, 0.0), 0.70 * radius, 0.70 * radius);

  painter.rotate(degrees);
  painter.setPen(QPen(Palette::FaceDetail(), radius * 0.036, Qt::SolidLine, Qt::RoundCap));
  // Eight strokes, 45 degrees apart, between 0.78 and 0.90 of the radius.
  for (int k = 0; k < 8; ++k) {
    painter.drawLine(QPointF(0.0, -0.78 * radius), QPointF(0.0, -0.90 * radius));
    painter.rotate(45.0);
  }

  // The arrow's shading runs across its width in the rotated frame, so it turns with the arrow.
  QLinearGradient body(QPointF(-0.2 * radius, 0.0), QPointF(0.2 * radius, 0.0));
  body.setColorAt(0.0, Raster::Mix(Palette::Arrow(), Palette::FaceLight(), 0.18));
  body.setColorAt(1.0, Palette::Arrow());
  painter.setBrush(body);
  painter.setPen(QPen(Palette::ArrowDark(), radius * 0.024, Qt::SolidLine, Qt::SquareCap,
                      Qt::RoundJoin));
  painter.drawPolygon(ArrowShape(radius));
  painter.restore();

  // The hub is drawn after the restore, so its small highlight keeps the same offset at every
  // angle.
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Palette::Hub());
  painter.drawEllipse(QPointF(0.0, 0.0), 0.13 * radius, 0.13 * radius);
  painter.setBrush(QColor(0x5a, 0x64, 0x77));
  painter.drawEllipse(QPointF(-0.04 * radius, -0.04 * radius), 0.045 * radius, 0.045 * radius);
  painter.restore();
}

QImage DiscArt::Back(int scale) {
  QImage back = Raster::Canvas(disc::kFieldSize, disc::kFieldSize, scale);
  QPainter painter(&back);
  Raster::Smooth(painter);
  Raster::Logical(painter, scale);
  // The glow is centred 6 pixels above the field's centre, with a radius of 140.
  QRadialGradient glow(kFieldCentre - QPointF(0.0, 6.0), 140.0);
  glow.setColorAt(0.0, Palette::FieldCentre());
  glow.setColorAt(1.0, Palette::FieldEdge());
  painter.fillRect(QRect(0, 0, disc::kFieldSize, disc::kFieldSize), glow);
  PaintTrack(painter);
  PaintTicks(painter);
  // The shadow comes last, so it darkens the ticks and the track under the disc.
  PaintDiscShadow(painter);
  painter.end();
  return Raster::Opaque(back);
}

QImage DiscArt::MarkLayer(double degrees, int scale) {
  QImage layer = Raster::Canvas(disc::kMarkFrame, disc::kMarkFrame, scale);
  QPainter painter(&layer);
  Raster::Smooth(painter);
  Raster::Logical(painter, scale);
  painter.translate(disc::kMarkFrame / 2.0, disc::kMarkFrame / 2.0);
  painter.rotate(degrees);

  // The glow sits midway between tip and base and 1 pixel further out: −(50 + 62) / 2 − 1 = −57.
  const QPointF heart(0.0, -(kMarkTip + kMarkBase) / 2.0 - 1.0);
  QRadialGradient glow(heart, 9.0);
  QColor warm = Palette::Mark();
  warm.setAlpha(150);
  glow.setColorAt(0.0, warm);
  warm.setAlpha(55);
  glow.setColorAt(0.55, warm);
  warm.setAlpha(0);
  glow.setColorAt(1.0, warm);
  painter.setPen(Qt::NoPen);
  painter.setBrush(glow);
  painter.drawEllipse(heart, 9.0, 9.0);

  QPolygonF triangle;
  triangle << QPointF(0.0, -kMarkTip) << QPointF(kMarkHalfWidth, -kMarkBase)
           << QPointF(-kMarkHalfWidth, -kMarkBase);
  // The triangle's fill runs from the light colour at the base to the mark colour at the tip.
  QLinearGradient fill(QPointF(0.0, -kMarkBase), QPointF(0.0, -kMarkTip));
  fill.setColorAt(0.0, Palette::MarkLight());
  fill.setColorAt(1.0, Palette::Mark());
  painter.setBrush(fill);
  painter.setPen(QPen(Palette::MarkDark(), 1.1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
  painter.drawPolygon(triangle);
  return layer;
}

QImage DiscArt::DiscLayer(double degrees, int scale) {
  QImage layer = Raster::Canvas(disc::kDiscFrame, disc::kDiscFrame, scale);
  QPainter painter(&layer);
  Raster::Smooth(painter);
  Raster::Logical(painter, scale);
  painter.translate(disc::kDiscFrame / 2.0, disc::kDiscFrame / 2.0);
  PaintDisc(painter, kDiscRadius, degrees);
  return layer;
}

QImage DiscArt::MovingDiscLayer(double degrees, int scale) {
  std::vector<QImage> views;
  for (int i = 0; i < kBlurSamples; ++i) {
    const double offset = -kBlurDegrees + 2.0 * kBlurDegrees * i / (kBlurSamples - 1);
    views.push_back(DiscLayer(degrees + offset, scale));
  }
  // The 13 views are combined by Raster::Average into the motion frame.
  return Raster::Average(views);
}

QImage DiscArt::FieldMark(const QImage& back, int scale) {
  const int frame = disc::kMarkFrame * scale;
  // One row with one column per position, each frame kMarkFrame · scale pixels square.
  QImage strip(frame * disc::kPositions, frame, QImage::Format_RGB32);
  for (int k = 0; k < disc::kPositions; ++k) {
    Raster::Blit(strip, CutFromBack(MarkLayer(PositionDegrees(k), scale), back, disc::kMarkAt, scale), k * frame, 0);
  }
  return strip;
}

QImage DiscArt::Disc(const QImage& back, int scale) {
  const int frame = disc::kDiscFrame * scale;
  // Two rows: the standing frame for each position on top, its motion frame below.
  QImage strip(frame * disc::kPositions, frame * 2, QImage::Format_RGB32);
  for (int k = 0; k < disc::kPositions; ++k) {
    const double degrees = PositionDegrees(k);
    Raster::Blit(strip, CutFromBack(DiscLayer(degrees, scale), back, disc::kDiscAt, scale), k * frame, 0);
    Raster::Blit(strip, CutFromBack(MovingDiscLayer(degrees, scale), back, disc::kDiscAt, scale), k * frame, frame);
  }
  return strip;
}

}  // namespace mawarin::assets
