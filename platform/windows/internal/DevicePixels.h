#pragma once

// Inside the platform only: painting a widget in the device pixels of its window.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QTransform>
#include <functional>

namespace mawarin {

// Qt places a widget's logical pixels on a screen of a fractional ratio wherever they fall, so a
// line one logical pixel thick lands between device pixels and is cut by whatever is painted
// next to it. Lines that must stay whole are drawn here instead, on the window's own pixel grid.
class DevicePixels {
 public:
  // Switches the painter of a widget's paint event to the window's device pixels, for as long
  // as this object lives.
  explicit DevicePixels(QPainter& painter);
  ~DevicePixels();
  DevicePixels(const DevicePixels&) = delete;
  DevicePixels& operator=(const DevicePixels&) = delete;

  // The device pixels that a filled rectangle of the widget's logical pixels covers.
  QRect Of(const QRectF& logical) const;
  // A line one logical pixel thick, in whole device pixels: the ratio rounded, at least one.
  int LineWidth() const { return line_width_; }
  void Fill(const QRect& device, const QColor& colour);

 private:
  QPainter& painter_;
  QTransform to_device_;
  int line_width_;
};

// What `paint` draws on a small square of the ground colour at ratio 1: where the style's own
// colours of the lines drawn again on device pixels are read from.
QImage PaintedAtRatioOne(int side, const QColor& ground, const std::function<void(QPainter&)>& paint);

}  // namespace mawarin
