#pragma once

// Inside the platform only: what a Graphics draws on.

#include <QPainter>
#include <QRect>
#include <functional>

#include "platform/base/Color.h"
#include "platform/base/Object.h"

namespace mawarin {

class Graphics;

// How an operation maps the program's logical pixels onto the device pixels it paints: the
// painter takes device pixels, and the operation multiplies its logical coordinates by `scale`.
struct DeviceMapping {
  qreal scale;
};

class GraphicsSurface {
 public:
  virtual ~GraphicsSurface() = default;

  // Runs one drawing operation with a painter over the surface, once for each set of pixels the
  // surface keeps; the operation answers the logical area it changed.
  virtual void Paint(const std::function<QRect(QPainter&, const DeviceMapping&)>& operation) = 0;
  virtual Color Pixel(int x, int y) const = 0;
};

// A Graphics over the painter of a paint event. EndPainting cuts it loose when the paint ends;
// a Graphics kept after that throws NilObjectException when used.
Ref<Graphics> GraphicsOverPainter(QPainter& painter);
void EndPainting(Graphics& graphics);

}  // namespace mawarin
