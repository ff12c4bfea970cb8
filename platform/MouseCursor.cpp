/*
 * Loads a cursor from an image file whose "HotSpot" text entry gives the hot spot as "x,y", and
 * keeps the pixels as a depth-32 picture.
 */
#include "platform/MouseCursor.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/PictureBits.h"

namespace mawarin {

Ref<MouseCursor> MouseCursor::Open(const std::string& path) {
  QImage image(QString::fromStdString(path));
  if (image.isNull()) return {};
  const QStringList hot = image.text(QStringLiteral("HotSpot")).split(QLatin1Char(','));
  if (hot.size() != 2) return {};
  bool x_ok = false;
  bool y_ok = false;
  const int x = hot[0].trimmed().toInt(&x_ok);
  const int y = hot[1].trimmed().toInt(&y_ok);
  // Both numbers must lie inside the image: "3, 5" in a 16 x 16 image gives (3, 5), while "16,0"
  // or a missing entry gives no cursor.
  if (!x_ok || !y_ok || x < 0 || y < 0 || x >= image.width() || y >= image.height()) return {};
  auto picture = New<Picture>(
      std::make_unique<PictureBits>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied), 32));
  return New<MouseCursor>(picture, x, y);
}

MouseCursor::MouseCursor(const Ref<Picture>& image, std::int32_t hot_x, std::int32_t hot_y)
    : image_(image), hot_x_(hot_x), hot_y_(hot_y) {
  // An empty picture is refused at once.
  if (!image_) throw NilObjectException("a cursor needs an image");
}

}  // namespace mawarin
