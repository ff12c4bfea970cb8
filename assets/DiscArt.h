#pragma once

#include <QImage>

class QPainter;

namespace mawarin::assets {

// The disc field: its background, the mark ring and the disc with its arrow. The field is
// 192 × 192 with the disc's axis at its centre; the mark frames are laid at (32, 32) and the
// disc frames at (48, 48), so all three share that centre.
class DiscArt {
 public:
  static constexpr int kPositions = 32;
  static constexpr int kField = 192;
  static constexpr int kMarkFrame = 128;
  static constexpr int kMarkOrigin = 32;
  static constexpr int kWheelFrame = 96;
  static constexpr int kWheelOrigin = 48;

  // Degrees clockwise from the top for a disc position.
  static double PositionDegrees(double position);

  // Sizes in logical pixels; each picture is drawn at a scale (1 or 2 device pixels per logical
  // pixel), the background of the same scale under the other two.
  static QImage Back(int scale);                              // 192 × 192
  static QImage FieldMark(const QImage& back, int scale);     // 4096 × 128, 32 frames
  static QImage Wheel(const QImage& back, int scale);         // 3072 × 192, two rows of 32 frames

  // One frame of each, before it is cut out of the background.
  static QImage MarkLayer(double degrees, int scale);
  static QImage WheelLayer(double degrees, int scale);
  static QImage MovingWheelLayer(double degrees, int scale);

  // The disc alone at any size, for the icon: face, ticks, arrow and hub.
  static void PaintDisc(QPainter& painter, double radius, double degrees);
};

}  // namespace mawarin::assets
