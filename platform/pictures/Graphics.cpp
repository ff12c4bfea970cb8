#include "platform/pictures/Graphics.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPaintDevice>
#include <cmath>

#include "platform/base/Exceptions.h"
#include "platform/pictures/internal/GraphicsSurface.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/internal/PictureBits.h"

namespace mawarin {

namespace {

class PictureSurface : public GraphicsSurface {
 public:
  explicit PictureSurface(const Ref<Picture>& picture) : picture_(picture.Shared()) {}

  void Paint(const std::function<QRect(QPainter&, const DeviceMapping&)>& operation) override {
    PictureBits& bits = Locked().Bits();
    QRect changed;
    {
      QPainter painter(&bits.MutableImage());
      changed = operation(painter, DeviceMapping{1.0});
    }
    if (bits.HasDense()) {
      QImage& dense = bits.MutableDense();
      if (!dense.isNull()) {
        QPainter painter(&dense);
        operation(painter, DeviceMapping{bits.DenseScale()});
      }
    }
    bits.Changed(changed);
  }

  Color Pixel(int x, int y) const override {
    const PictureBits& bits = Locked().Bits();
    if (!bits.Image().valid(x, y)) return RGB(255, 255, 255);
    const QRgb pixel = qUnpremultiply(bits.Pixel(x, y));
    return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
  }

 private:
  Picture& Locked() const {
    // The picture owns its Graphics, so a Graphics kept beyond its picture finds nothing here.
    Picture* picture = picture_.lock().get();
    if (picture == nullptr) throw NilObjectException("drawing into a picture that is gone");
    return *picture;
  }

  std::weak_ptr<Picture> picture_;
};

class PainterSurface : public GraphicsSurface {
 public:
  explicit PainterSurface(QPainter& painter) : painter_(&painter) {}

  void Paint(const std::function<QRect(QPainter&, const DeviceMapping&)>& operation) override {
    if (painter_ == nullptr) throw NilObjectException("drawing after the paint has ended");
    // The operation places device pixels itself, so that pictures made at the screen's ratio
    // are copied one to one.
    const qreal ratio = painter_->device()->devicePixelRatio();
    if (ratio == 1.0) {
      operation(*painter_, DeviceMapping{1.0});
      return;
    }
    painter_->save();
    painter_->scale(1.0 / ratio, 1.0 / ratio);
    operation(*painter_, DeviceMapping{ratio});
    painter_->restore();
  }

  Color Pixel(int, int) const override {
    throw UnsupportedOperationException("the pixels of a screen cannot be read");
  }

  void End() { painter_ = nullptr; }

 private:
  QPainter* painter_;
};

bool IsWhole(qreal factor) { return std::abs(factor - std::round(factor)) < 1e-9; }

// A picture copied one to one stays crisp; scaled by whole factors (a plain picture on a dense
// surface) it keeps its pixels as blocks, and by fractions it is smoothed, never drawn in uneven
// strokes. A stretched picture is smoothed by the new renderer.
void SetRenderer(QPainter& painter, bool old_renderer, bool stretched, qreal device_factor) {
  painter.setRenderHint(QPainter::Antialiasing, !old_renderer);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, (stretched && !old_renderer) || !IsWhole(device_factor));
}

}  // namespace

Ref<Graphics> Graphics::OfPicture(const Ref<Picture>& picture) {
  auto surface = std::make_unique<PictureSurface>(picture);
  return New<Graphics>(std::move(surface));
}

Ref<Graphics> GraphicsOverPainter(QPainter& painter) {
  return New<Graphics>(std::make_unique<PainterSurface>(painter));
}

void EndPainting(Graphics& graphics) { static_cast<PainterSurface&>(graphics.Surface()).End(); }

Graphics::Graphics(std::unique_ptr<GraphicsSurface> surface) : surface_(std::move(surface)) {}

Graphics::~Graphics() = default;

void Graphics::DrawPicture(const Ref<Picture>& picture, std::int32_t x, std::int32_t y) {
  const Picture& source = *picture;
  DrawPicture(picture, x, y, source.Width(), source.Height(), 0, 0, source.Width(), source.Height());
}

void Graphics::DrawPicture(const Ref<Picture>& picture, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height, std::int32_t source_x, std::int32_t source_y,
                           std::int32_t source_width, std::int32_t source_height) {
  const Picture& source = *picture;
  if (width <= 0 || height <= 0 || source_width <= 0 || source_height <= 0) return;
  // Shared copies: when a picture is drawn into itself, the painter's write detaches the target,
  // so the pixels are read as they were before the draw.
  const PictureBits& bits = source.Bits();
  const PictureBits::Source plain = bits.Drawable(1.0);
  const PictureBits::Source dense = bits.Drawable(bits.HasDense() ? bits.DenseScale() : 1.0);
  const QImage plain_image = plain.image;
  const QImage dense_image = dense.image;
  const qreal dense_scale = dense.scale;
  const QRect to(x, y, width, height);
  const QRect from(source_x, source_y, source_width, source_height);
  const bool stretched = width != source_width || height != source_height;
  const bool old_renderer = use_old_renderer_;
  surface_->Paint([&](QPainter& painter, const DeviceMapping& device) {
    const bool use_dense = device.scale > 1.0;
    const QImage& image = use_dense ? dense_image : plain_image;
    const qreal source_scale = use_dense ? dense_scale : 1.0;
    const QRect target = OnDevice(to, device.scale);
    const QRect pixels = OnDevice(from, source_scale);
    SetRenderer(painter, old_renderer, stretched, device.scale / source_scale);
    if (!stretched && source_scale == device.scale) {
      // The target's own rounding decides the size, so that pieces drawn side by side tile.
      painter.drawImage(target.topLeft(), image, QRect(pixels.topLeft(), target.size()));
    } else {
      painter.drawImage(QRectF(target), image, QRectF(pixels));
    }
    return to;
  });
}

void Graphics::FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return;
  const QRect area(x, y, width, height);
  const QColor color(fore_color_.Red(), fore_color_.Green(), fore_color_.Blue());
  const bool old_renderer = use_old_renderer_;
  surface_->Paint([&](QPainter& painter, const DeviceMapping& device) {
    SetRenderer(painter, old_renderer, false, 1.0);
    painter.fillRect(OnDevice(area, device.scale), color);
    return area;
  });
}

Color Graphics::Pixel(std::int32_t x, std::int32_t y) const { return surface_->Pixel(x, y); }

}  // namespace mawarin
