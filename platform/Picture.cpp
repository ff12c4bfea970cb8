#include "platform/Picture.h"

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

}  // namespace

PictureBits::PictureBits(QImage image, std::int32_t depth) : image_(std::move(image)), depth_(depth) {}

void PictureBits::SetTransparent(std::int32_t transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  see_through_stale_ = true;
}

const QImage& PictureBits::Drawable() const {
  if (transparent_ != 1) return image_;
  if (see_through_stale_) {
    see_through_ = image_.copy();
    const int width = see_through_.width();
    for (int y = 0; y < see_through_.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(see_through_.scanLine(y));
      for (int x = 0; x < width; ++x) {
        if (line[x] == 0xFFFFFFFFu) line[x] = 0;  // opaque pure white
      }
    }
    see_through_stale_ = false;
  }
  return see_through_;
}

void PictureBits::Changed(const QRect& area) {
  see_through_stale_ = true;
  if (depth_ != 1) return;
  const QRect clipped = area & image_.rect();
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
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

Picture::Picture(std::unique_ptr<PictureBits> bits) : bits_(std::move(bits)) {}

Picture::~Picture() = default;

Ref<Picture> Picture::Create(std::int32_t width, std::int32_t height, std::int32_t depth) {
  if (width <= 0 || height <= 0 || !IsPictureDepth(depth)) return {};
  if (std::int64_t{width} * height > kMaxPixels) return {};
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  image.fill(0xFFFFFFFFu);
  return New<Picture>(std::make_unique<PictureBits>(std::move(image), depth));
}

Ref<Picture> Picture::Open(const std::string& path) {
  QImage loaded;
  if (!loaded.load(QString::fromStdString(path))) return {};
  const std::int32_t depth = NominalDepthOf(loaded);
  QImage image = loaded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  return New<Picture>(std::make_unique<PictureBits>(std::move(image), depth));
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
}  // namespace testing

}  // namespace mawarin
