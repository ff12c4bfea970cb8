/*
 * Holds a picture's plain pixels and optional dense pixels as two Layers. Each Layer shows white
 * as see-through either in place, if it is opaque, or through a cached copy. Dense pixels come
 * from SetDense as a blank canvas, or lazily from a TwinPixels through MakeFromTwin, which builds
 * them for one transparency; the first MutableDense drops the twin for good. Drawable chooses the
 * layer a surface draws from, Changed applies the one-bit rule after drawing, and OnDevice rounds
 * logical geometry the same way for everything.
 */
#include "platform/pictures/internal/PictureBits.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cmath>

#include "platform/pictures/internal/TwinPixels.h"

namespace mawarin {

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;

// The see-through pixels of an opaque picture back to the white they were.
void MakeSeeThroughWhite(QImage& image) {
  const int width = image.width();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      if (line[x] == 0) line[x] = kWhite;
    }
  }
}

void ApplyOneBitRule(QImage& image, const QRect& area) {
  // The changed area is clipped to the image first.
  const QRect clipped = area & image.rect();
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = clipped.left(); x <= clipped.right(); ++x) {
      // What is left see-through over the picture counts as the white paper beneath.
      const QRgb over_white = qUnpremultiply(line[x]);
      const int alpha = qAlpha(over_white);
      auto on_white = [alpha](int c) { return (c * alpha + 255 * (255 - alpha)) / 255; };
      const int gray = qGray(on_white(qRed(over_white)), on_white(qGreen(over_white)), on_white(qBlue(over_white)));
      line[x] = gray < 128 ? 0xFF000000u : kWhite;
    }
  }
}

}  // namespace

// Rounds half up: 3 at 1.5 gives floor(5.0) = 5.
int OnDevice(int logical, qreal scale) { return static_cast<int>(std::floor(logical * scale + 0.5)); }

QSize OnDevice(QSize logical, qreal scale) {
  return {OnDevice(logical.width(), scale), OnDevice(logical.height(), scale)};
}

QRect OnDevice(const QRect& logical, qreal scale) {
  const int left = OnDevice(logical.x(), scale);
  const int top = OnDevice(logical.y(), scale);
  // The width comes from the rounded right edge minus the rounded left edge, so [0,3) and [3,6) at
  // 1.5 map to 0–5 and 5–9 and still meet.
  return {left, top, OnDevice(logical.x() + logical.width(), scale) - left,
          OnDevice(logical.y() + logical.height(), scale) - top};
}

void MakeWhiteSeeThrough(QImage& image) {
  const int width = image.width();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // Only exact opaque white matches; near-white pixels stay as they are.
      if (line[x] == kWhite) line[x] = 0;
    }
  }
}

bool IsOpaque(const QImage& image) {
  if (!image.hasAlphaChannel()) return true;
  if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_ARGB32_Premultiplied) {
    // Other formats with alpha are converted first so that qAlpha reads each pixel correctly.
    return IsOpaque(image.convertToFormat(QImage::Format_ARGB32));
  }
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(line[x]) != 255) return false;
    }
  }
  return true;
}

const QImage& PictureBits::Layer::Shown(bool see_through) {
  if (opaque) {
    // An opaque layer toggles its own pixels, and white_see_through records which state they are
    // in.
    if (see_through != white_see_through) {
      if (see_through) {
        MakeWhiteSeeThrough(image);
      } else {
        MakeSeeThroughWhite(image);
      }
      white_see_through = see_through;
    }
    return image;
  }
  if (!see_through) return image;
  // The copy is rebuilt only after drawing has marked it stale.
  if (copy_stale) {
    copy = image.copy();
    MakeWhiteSeeThrough(copy);
    copy_stale = false;
  }
  return copy;
}

QImage& PictureBits::Layer::AsDrawn() {
  // Drawing must see white as white, so an opaque layer is restored first and its see-through copy
  // is marked stale.
  Shown(false);
  copy_stale = true;
  return image;
}

PictureBits::PictureBits(QImage image, std::int32_t depth, bool opaque) : depth_(depth) {
  plain_.image = std::move(image);
  plain_.opaque = opaque;
}

PictureBits::~PictureBits() = default;

void PictureBits::SetDense(QImage dense, qreal scale) {
  // A null canvas leaves a scale of 0, so HasDense reports no dense pixels.
  twin_.reset();
  dense_ = Layer{};
  dense_.image = std::move(dense);
  dense_scale_ = dense_.image.isNull() ? 0.0 : scale;
}

void PictureBits::SetTwin(const std::string& path, qreal scale) {
  dense_ = Layer{};
  twin_ = std::make_unique<TwinPixels>(path, plain_.image.size(), scale);
  dense_scale_ = scale;
  // Set to -1 so the first MakeFromTwin builds pixels for whichever transparency is asked.
  made_for_ = -1;
}

void PictureBits::MakeFromTwin(std::int32_t transparency) const {
  // Pixels are kept for one transparency at a time; a change of transparency builds them again
  // from the twin.
  if (made_for_ == transparency) return;
  made_for_ = transparency;
  TwinPixels::Pixels made = twin_->Take(transparency);
  dense_.image = std::move(made.image);
  // A missing twin, or one of the wrong size, drops the twin and the dense scale, and the plain
  // pixels are used instead.
  if (dense_.image.isNull()) {
    twin_.reset();
    dense_scale_ = 0.0;
    return;
  }
  // As made, white is see-through already where it should be; nothing is undone in place.
  dense_.opaque = made.opaque;
  dense_.white_see_through = false;
  dense_.copy_stale = true;
}

QImage& PictureBits::MutableImage() { return plain_.AsDrawn(); }

QRgb PictureBits::Pixel(int x, int y) const {
  const QRgb pixel = plain_.image.pixel(x, y);
  // Pixels made see-through in place are reported as the white they were.
  return plain_.white_see_through && pixel == 0 ? kWhite : pixel;
}

bool PictureBits::HasDense() const {
  // This may build the dense pixels, which is why that state is mutable.
  if (twin_) MakeFromTwin(transparent_);
  return dense_scale_ > 0.0;
}

QImage& PictureBits::MutableDense() {
  if (twin_) {
    // Drawing goes into the picture's own pixels; see-through is worked out from them afterwards.
    MakeFromTwin(0);
    twin_.reset();
    made_for_ = -1;
  }
  return dense_.AsDrawn();
}

void PictureBits::SetTransparent(std::int32_t transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  // Worked out now, when the picture is set up, rather than in the middle of its first draw;
  // pixels still coming from a twin are made for the transparency when they are first drawn.
  plain_.Shown(transparent_ == 1);
  // A dense layer still held by a twin gets its pixels made for the new transparency when it is
  // first drawn.
  if (!twin_ && dense_scale_ > 0.0) dense_.Shown(transparent_ == 1);
}

PictureBits::Source PictureBits::Drawable(qreal device_ratio) const {
  const bool see_through = transparent_ == 1;
  if (device_ratio > 1.0 && HasDense()) {
    // Made from the twin, white is see-through already where it should be.
    return {twin_ ? dense_.image : dense_.Shown(see_through), dense_scale_};
  }
  return {plain_.Shown(see_through), 1.0};
}

void PictureBits::Changed(const QRect& area) {
  // Only depth 1 has a rule: every pixel becomes black or white.
  if (depth_ != 1) return;
  ApplyOneBitRule(plain_.image, area);
  if (dense_scale_ > 0.0 && !twin_) ApplyOneBitRule(dense_.image, OnDevice(area, dense_scale_));
}

qreal DenseScale() {
  const auto* app = qobject_cast<const QGuiApplication*>(QCoreApplication::instance());
  // Without a QGuiApplication, or on screens of ratio 1, no dense pixels are kept.
  if (app == nullptr || app->devicePixelRatio() <= 1.0) return 1.0;
  return app->devicePixelRatio();
}

}  // namespace mawarin
