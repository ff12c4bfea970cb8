/*
 * Lets a widget's paint code draw on whole device pixels. The constructor records the painter's
 * device transform, saves the painter's state and switches it to device coordinates without
 * antialiasing. Of and LineWidth then turn logical sizes into whole pixels for Fill, and the
 * destructor restores the painter's state.
 */
#include "platform/windows/internal/DevicePixels.h"

#include <algorithm>
#include <cmath>

namespace mawarin {

namespace {

// The device pixel whose edge a filled area starts or ends at: the one whose centre it passes.
int Edge(qreal device) { return static_cast<int>(std::floor(device + 0.5)); }

}  // namespace

DevicePixels::DevicePixels(QPainter& painter)
    : painter_(painter),
      to_device_(painter.deviceTransform()),
      line_width_(std::max(1, Edge(to_device_.m11()))) {
  painter_.save();
  painter_.setRenderHint(QPainter::Antialiasing, false);
  // Prefixing the inverse makes the painter's device transform the identity, so coordinates passed
  // to Fill are device pixels.
  painter_.setWorldTransform(to_device_.inverted() * painter_.worldTransform());
}

DevicePixels::~DevicePixels() { painter_.restore(); }

QRect DevicePixels::Of(const QRectF& logical) const {
  const QRectF device = to_device_.mapRect(logical);
  const int left = Edge(device.left());
  const int top = Edge(device.top());
  // Each edge is rounded on its own: at ratio 1.5, logical x 1 with width 1 maps to 1.5..3.0,
  // giving left 2 and width 1.
  return {left, top, Edge(device.right()) - left, Edge(device.bottom()) - top};
}

void DevicePixels::Fill(const QRect& device, const QColor& colour) { painter_.fillRect(device, colour); }

QImage PaintedAtRatioOne(int side, const QColor& ground, const std::function<void(QPainter&)>& paint) {
  QImage probe(side, side, QImage::Format_ARGB32_Premultiplied);
  probe.fill(ground);
  QPainter painter(&probe);
  paint(painter);
  // The painter is ended before the image is returned, so all painting is finished in it.
  painter.end();
  return probe;
}

}  // namespace mawarin
