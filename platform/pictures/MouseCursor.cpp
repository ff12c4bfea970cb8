/*
 * Loads a cursor from an image file whose text entry "HotSpot" gives its hot spot, wraps the
 * pixels in a Picture, and turns a MouseCursor into a QCursor for a window's device pixel ratio.
 * Open checks the hot spot before converting the pixels, and on a dense screen it attaches the
 * "@2x" twin through SetTwin. NativeCursor asks PictureBits what to draw from at the ratio, brings
 * it to the device size, and places the hot spot the way the running back end expects.
 */
#include "platform/pictures/MouseCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <cmath>
#include <memory>

#include "platform/pictures/internal/NativeCursor.h"
#include "platform/pictures/internal/PictureBits.h"

namespace mawarin {

Ref<MouseCursor> MouseCursor::Open(const std::string& path) {
  QImage image(QString::fromStdString(path));
  if (image.isNull()) return {};
  // Keeps one file pixel as one logical pixel, whatever ratio Qt reads from the file's name.
  image.setDevicePixelRatio(1.0);
  // A missing entry splits into one field and is refused below; "3, 7" gives 3 and 7 after
  // trimming.
  const QStringList hot = image.text(QStringLiteral("HotSpot")).split(QLatin1Char(','));
  if (hot.size() != 2) return {};
  bool x_ok = false;
  bool y_ok = false;
  const int x = hot[0].trimmed().toInt(&x_ok);
  const int y = hot[1].trimmed().toInt(&y_ok);
  // The hot spot must lie on the image: a 32×32 image accepts 0 to 31 on each axis.
  if (!x_ok || !y_ok || x < 0 || y < 0 || x >= image.width() || y >= image.height()) return {};
  image.convertTo(QImage::Format_ARGB32_Premultiplied);
  // Marked as not opaque, so a see-through view of it is kept as a copy instead of being worked in
  // place.
  auto bits = std::make_unique<PictureBits>(image, 32, false);
  if (const qreal scale = DenseScale(); scale > 1.0) bits->SetTwin(path, scale);
  return New<MouseCursor>(New<Picture>(std::move(bits)), x, y);
}

MouseCursor::MouseCursor(const Ref<Picture>& image, std::int32_t hot_x, std::int32_t hot_y)
    : image_(image), hot_x_(hot_x), hot_y_(hot_y) {
  if (!image_) throw NilObjectException("a cursor needs an image");
}

QCursor NativeCursor(const MouseCursor& cursor, qreal ratio) {
  const PictureBits& bits = cursor.Image()->Bits();
  const PictureBits::Source source = bits.Drawable(ratio);
  const QSize logical = bits.Image().size();
  // Rounded from the logical size: a 32×32 cursor at ratio 1.5 needs 48×48 device pixels.
  const QSize device(static_cast<int>(std::lround(logical.width() * ratio)),
                     static_cast<int>(std::lround(logical.height() * ratio)));
  QImage image = source.image;
  // Dense pixels may already be that size; plain pixels, or dense pixels at another scale, are
  // resized smoothly.
  if (image.size() != device) image = image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // Floored to device pixels: a hot spot of (5, 7) at ratio 1.5 becomes (7, 10).
  const int hot_x = static_cast<int>(std::floor(cursor.HotX() * ratio));
  const int hot_y = static_cast<int>(std::floor(cursor.HotY() * ratio));
  QPixmap pixmap = QPixmap::fromImage(image);
  // The X11 back end takes the image and the hot spot in device pixels as they stand; the others
  // read the pixmap's ratio and a hot spot in logical pixels.
  if (QGuiApplication::platformName() == QLatin1String("xcb")) return QCursor(pixmap, hot_x, hot_y);
  // These back ends divide by the pixmap's ratio themselves, so the hot spot stays in logical
  // pixels.
  pixmap.setDevicePixelRatio(ratio);
  return QCursor(pixmap, cursor.HotX(), cursor.HotY());
}

}  // namespace mawarin
