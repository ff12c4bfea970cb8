#include "platform/Picture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include "platform/Graphics.h"
#include "platform/PictureBits.h"
#include "platform/TestSeams.h"

namespace mawarin {

namespace {

// The largest picture the platform makes: 64 Mi pixels (256 MB of pixels). Beyond it a request
// fails like any other that cannot be met, instead of exhausting memory.
constexpr std::int64_t kMaxPixels = std::int64_t{64} * 1024 * 1024;

bool IsPictureDepth(std::int32_t depth) {
  return depth == 1 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

std::int32_t NominalDepthOf(const QImage& loaded) {
  if (loaded.depth() == 1) return 1;
  if (loaded.depth() == 8 && !loaded.hasAlphaChannel()) return 8;
  return loaded.hasAlphaChannel() ? 32 : 24;
}

QImage WhiteImage(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  if (!image.isNull()) image.fill(0xFFFFFFFFu);
  return image;
}

}  // namespace

std::string DensePicturePath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "@2x";
  return path.substr(0, dot) + "@2x" + path.substr(dot);
}

QImage OpenDense(const std::string& path, QSize plain_size) {
  QImage loaded;
  if (!loaded.load(QString::fromStdString(DensePicturePath(path)))) return {};
  // Only the same layout at exactly twice the pixels can stand in for the picture.
  if (loaded.size() != plain_size * PictureBits::kDenseScale) return {};
  // Qt reads the "@2x" in the name as the image's own ratio; the platform maps logical pixels
  // onto the dense ones itself.
  loaded.setDevicePixelRatio(1.0);
  return loaded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

PictureBits::PictureBits(QImage image, std::int32_t depth, QImage dense)
    : depth_(depth) {
  plain_.image = std::move(image);
  dense_.image = std::move(dense);
}

void PictureBits::SetTransparent(std::int32_t transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  plain_.see_through_stale = true;
  dense_.see_through_stale = true;
  // Worked out now, when the picture is set up, rather than in the middle of its first draw.
  if (transparent_ == 1) {
    plain_.SeeThrough();
    if (HasDense()) dense_.SeeThrough();
  }
}

const QImage& PictureBits::Layer::SeeThrough() const {
  if (see_through_stale) {
    see_through = image.copy();
    const int width = see_through.width();
    for (int y = 0; y < see_through.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(see_through.scanLine(y));
      for (int x = 0; x < width; ++x) {
        if (line[x] == 0xFFFFFFFFu) line[x] = 0;  // opaque pure white
      }
    }
    see_through_stale = false;
  }
  return see_through;
}

PictureBits::Source PictureBits::Drawable(int device_scale) const {
  const bool dense = device_scale > 1 && HasDense();
  const Layer& layer = dense ? dense_ : plain_;
  return {transparent_ == 1 ? layer.SeeThrough() : layer.image, dense ? kDenseScale : 1};
}

namespace {
void ApplyOneBitRule(QImage& image, const QRect& area) {
  const QRect clipped = area & image.rect();
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = clipped.left(); x <= clipped.right(); ++x) {
      // What is left see-through over the picture counts as the white paper beneath.
      const QRgb over_white = qUnpremultiply(line[x]);
      const int alpha = qAlpha(over_white);
      auto on_white = [alpha](int c) { return (c * alpha + 255 * (255 - alpha)) / 255; };
      const int gray = qGray(on_white(qRed(over_white)), on_white(qGreen(over_white)), on_white(qBlue(over_white)));
      line[x] = gray < 128 ? 0xFF000000u : 0xFFFFFFFFu;
    }
  }
}
}  // namespace

void PictureBits::Changed(const QRect& area) {
  plain_.see_through_stale = true;
  dense_.see_through_stale = true;
  if (depth_ != 1) return;
  ApplyOneBitRule(plain_.image, area);
  if (HasDense()) {
    const QRect dense_area(area.topLeft() * kDenseScale, area.size() * kDenseScale);
    ApplyOneBitRule(dense_.image, dense_area);
  }
}

bool PicturesAreDense() {
  const auto* app = qobject_cast<const QGuiApplication*>(QCoreApplication::instance());
  return app != nullptr && app->devicePixelRatio() > 1.0;
}

Picture::Picture(std::unique_ptr<PictureBits> bits) : bits_(std::move(bits)) {}

Picture::~Picture() = default;

Ref<Picture> Picture::Create(std::int32_t width, std::int32_t height, std::int32_t depth) {
  if (width <= 0 || height <= 0 || !IsPictureDepth(depth)) return {};
  // A mask is only read, never shown, so it has no dense pixels.
  const bool dense = depth != 1 && PicturesAreDense();
  const int scale = dense ? PictureBits::kDenseScale : 1;
  if (std::int64_t{width} * height * scale * scale > kMaxPixels) return {};
  QImage image = WhiteImage(width, height);
  if (image.isNull()) return {};
  QImage dense_image;
  if (dense) {
    dense_image = WhiteImage(width * scale, height * scale);
    if (dense_image.isNull()) return {};
  }
  return New<Picture>(std::make_unique<PictureBits>(std::move(image), depth, std::move(dense_image)));
}

Ref<Picture> Picture::Open(const std::string& path) {
  QImage loaded;
  if (!loaded.load(QString::fromStdString(path))) return {};
  const std::int32_t depth = NominalDepthOf(loaded);
  // One pixel of the file is one logical pixel, whatever ratio Qt reads into its name.
  loaded.setDevicePixelRatio(1.0);
  QImage image = loaded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  QImage dense = PicturesAreDense() ? OpenDense(path, image.size()) : QImage();
  return New<Picture>(std::make_unique<PictureBits>(std::move(image), depth, std::move(dense)));
}

std::int32_t Picture::Width() const { return bits_->Image().width(); }
std::int32_t Picture::Height() const { return bits_->Image().height(); }
std::int32_t Picture::Depth() const { return bits_->Depth(); }
std::int32_t Picture::Transparent() const { return bits_->Transparent(); }
void Picture::SetTransparent(std::int32_t transparent) { bits_->SetTransparent(transparent); }

Ref<Graphics> Picture::Graphics() {
  if (!graphics_) graphics_ = Graphics::OfPicture(SelfRef(this));
  return graphics_;
}

namespace testing {
bool SavePicture(const Picture& picture, const std::string& path) {
  return picture.Bits().Image().save(QString::fromStdString(path), "PNG");
}

Ref<Picture> DensePixels(const Picture& picture) {
  if (!picture.Bits().HasDense()) return {};
  return New<Picture>(std::make_unique<PictureBits>(picture.Bits().Dense().copy(), 32));
}
}  // namespace testing

}  // namespace mawarin
