#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <vector>

namespace mawarin::assets {

// Small pixel operations shared by the pictures.
class Raster {
 public:
  // A premultiplied ARGB canvas filled with the colour (clear by default).
  static QImage Canvas(int width, int height, QColor fill = QColor(0, 0, 0, 0));
  // The same for a picture of width × height logical pixels drawn at a scale (device pixels per
  // logical pixel): every picture exists at scale 1 and, for high-DPI screens, at scale 2.
  static QImage Canvas(int width, int height, int scale, QColor fill = QColor(0, 0, 0, 0));

  // Sets the painter to draw in logical pixels on a canvas of that scale.
  static void Logical(QPainter& painter, int scale);

  // Fills logical pixels, each a whole block of device pixels at any scale.
  static void FillPixels(QPainter& painter, const QRect& area, QColor colour);

  // A painter with smooth edges and geometry on exact pixel coordinates.
  static void Smooth(QPainter& painter);

  // The mean of equally sized layers; used for motion blur.
  static QImage Average(const std::vector<QImage>& layers);

  // Lays the layer over what lies beneath it in the game and keeps the result only where the
  // layer covers something: every uncovered pixel becomes pure white, the see-through colour.
  // Edge pixels are blended with the real background, so no light fringe shows around them,
  // and a covered pixel that would come out pure white is nudged off it.
  static QImage CutOut(const QImage& layer, const QImage& beneath);

  // The picture without an alpha channel, as the game's pictures are stored.
  static QImage Opaque(const QImage& image);

  // Copies source into target with its top-left corner at (x, y), unscaled, no blending.
  static void Blit(QImage& target, const QImage& source, int x, int y);

  static QColor Mix(QColor a, QColor b, double t);
};

}  // namespace mawarin::assets
