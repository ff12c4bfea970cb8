/*
 * Lets one Graphics draw either into a picture's pixels or through the QPainter of a paint event,
 * both behind GraphicsSurface. Each drawing call hands the surface a function that paints and
 * returns the area it touched; a picture surface passes that area to PictureBits::Changed so that
 * derived layers are redone. A painter surface works only until EndPainting, and pixels can be
 * read back only from pictures.
 */
#include "platform/Graphics.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include "platform/Exceptions.h"
#include "platform/GraphicsSurface.h"
#include "platform/Picture.h"
#include "platform/PictureBits.h"

namespace mawarin {

namespace {

class PictureSurface : public GraphicsSurface {
 public:
  // Held weakly: the picture keeps its Graphics, so a strong reference here would keep both alive
  // for good.
  explicit PictureSurface(const Ref<Picture>& picture) : picture_(picture.Shared()) {}

  void Paint(const std::function<QRect(QPainter&)>& operation) override {
    PictureBits& bits = Locked().Bits();
    QRect changed;
    {
      // The painter ends with its enclosing block, so its drawing is complete before Changed
      // rewrites the pixels.
      QPainter painter(&bits.MutableImage());
      changed = operation(painter);
    }
    bits.Changed(changed);
  }

  Color Pixel(int x, int y) const override {
    const QImage& image = Locked().Bits().Image();
    // Outside the image the answer is white; inside, the premultiplication is undone, so a
    // half-transparent pure red reads as full red, not dark red.
    if (!image.valid(x, y)) return RGB(255, 255, 255);
    const QRgb pixel = qUnpremultiply(image.pixel(x, y));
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

  void Paint(const std::function<QRect(QPainter&)>& operation) override {
    if (painter_ == nullptr) throw NilObjectException("drawing after the paint has ended");
    operation(*painter_);
  }

  Color Pixel(int, int) const override {
    throw UnsupportedOperationException("the pixels of a screen cannot be read");
  }

  void End() { painter_ = nullptr; }

 private:
  QPainter* painter_;
};

// Only a stretched picture is ever smoothed: one drawn at its own size stays crisp, also when a
// high-DPI screen scales it by a whole factor.
void SetRenderer(QPainter& painter, bool old_renderer, bool stretched) {
  painter.setRenderHint(QPainter::Antialiasing, !old_renderer);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, stretched && !old_renderer);
}

}  // namespace

Ref<Graphics> Graphics::OfPicture(const Ref<Picture>& picture) {
  auto surface = std::make_unique<PictureSurface>(picture);
  return New<Graphics>(std::move(surface));
}

Ref<Graphics> GraphicsOverPainter(QPainter& painter) {
  return New<Graphics>(std::make_unique<PainterSurface>(painter));
}

// Only for a Graphics made by GraphicsOverPainter; once ended, every drawing call through it
// throws NilObjectException.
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
  // An empty or negative destination or source draws nothing.
  if (width <= 0 || height <= 0 || source_width <= 0 || source_height <= 0) return;
  // A shared copy: when a picture is drawn into itself, the painter's write detaches the target,
  // so the pixels are read as they were before the draw.
  const QImage image = source.Bits().Drawable();
  const QRect to(x, y, width, height);
  const QRect from(source_x, source_y, source_width, source_height);
  const bool old_renderer = use_old_renderer_;
  surface_->Paint([&](QPainter& painter) {
    // Equal sizes copy pixel for pixel from the source rectangle; a 16 x 8 area drawn at 32 x 16
    // is scaled instead, and smoothed unless the old renderer is on.
    const bool stretched = width != source_width || height != source_height;
    SetRenderer(painter, old_renderer, stretched);
    if (!stretched) {
      painter.drawImage(to.topLeft(), image, from);
    } else {
      painter.drawImage(to, image, from);
    }
    // The whole destination is reported as changed even where it lies outside the target; the
    // one-bit rule clips it to the image.
    return to;
  });
}

void Graphics::FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return;
  const QRect area(x, y, width, height);
  // The fore colour is used fully opaque, and a fill is never treated as stretched.
  const QColor color(fore_color_.Red(), fore_color_.Green(), fore_color_.Blue());
  const bool old_renderer = use_old_renderer_;
  surface_->Paint([&](QPainter& painter) {
    SetRenderer(painter, old_renderer, false);
    painter.fillRect(area, color);
    return area;
  });
}

// Throws UnsupportedOperationException on a painter surface.
Color Graphics::Pixel(std::int32_t x, std::int32_t y) const { return surface_->Pixel(x, y); }

}  // namespace mawarin
