#include "platform/pictures/Picture.h"

#include <QImage>
#include <QString>

#include "platform/pictures/Graphics.h"
#include "platform/pictures/internal/PictureBits.h"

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

Picture::Picture(std::unique_ptr<PictureBits> bits) : bits_(std::move(bits)) {}

Picture::~Picture() = default;

Ref<Picture> Picture::Create(std::int32_t width, std::int32_t height, std::int32_t depth) {
  if (width <= 0 || height <= 0 || !IsPictureDepth(depth)) return {};
  // A mask is only read, never shown, so it has no dense pixels.
  const qreal scale = depth != 1 ? DenseScale() : 1.0;
  if (static_cast<double>(width) * scale * static_cast<double>(height) * scale > static_cast<double>(kMaxPixels)) {
    return {};
  }
  QImage image = WhiteImage(width, height);
  if (image.isNull()) return {};
  auto bits = std::make_unique<PictureBits>(std::move(image), depth);
  if (scale > 1.0) {
    const QSize dense_size = OnDevice(QSize(width, height), scale);
    QImage dense = WhiteImage(dense_size.width(), dense_size.height());
    if (dense.isNull()) return {};
    bits->SetDense(std::move(dense), scale);
  }
  return New<Picture>(std::move(bits));
}

Ref<Picture> Picture::Open(const std::string& path) {
  QImage loaded;
  if (!loaded.load(QString::fromStdString(path))) return {};
  const std::int32_t depth = NominalDepthOf(loaded);
  // One pixel of the file is one logical pixel, whatever ratio Qt reads into its name.
  loaded.setDevicePixelRatio(1.0);
  const bool opaque = IsOpaque(loaded);
  loaded.convertTo(QImage::Format_ARGB32_Premultiplied);
  if (loaded.isNull()) return {};
  auto bits = std::make_unique<PictureBits>(std::move(loaded), depth, opaque);
  if (const qreal scale = DenseScale(); scale > 1.0) bits->SetTwin(path, scale);
  return New<Picture>(std::move(bits));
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

}  // namespace mawarin
