#pragma once

#include <QImage>

class QPainter;

namespace mawarin::assets {

// The disc field: its background, the mark ring and the disc with its arrow, laid out as the
// field draws them (view_geometry::disc), all three about the disc's axis at the field's centre.
class DiscArt {
 public:
  // Degrees clockwise from the top for a disc position.
  static double PositionDegrees(double position);

  // Sizes in logical pixels; each picture is drawn at a scale (1 or 2 device pixels per logical
  // pixel), the background of the same scale under the other two.
  static QImage Back(int scale);                              // 192 × 192
  static QImage FieldMark(const QImage& back, int scale);     // 4096 × 128, 32 frames
  static QImage Disc(const QImage& back, int scale);          // 3072 × 192, two rows of 32 frames

  // One frame of each, before it is cut out of the background.
  static QImage MarkLayer(double degrees, int scale);
  static QImage DiscLayer(double degrees, int scale);
  static QImage MovingDiscLayer(double degrees, int scale);

  // The disc alone at any size, for the icon: face, ticks, arrow and hub.
  static void PaintDisc(QPainter& painter, double radius, double degrees);
};

}  // namespace mawarin::assets
