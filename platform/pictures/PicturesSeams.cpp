/*
 * Test hooks that write a picture's plain pixels as a PNG file and copy its dense pixels out as a
 * separate 32-bit picture.
 */
#include "platform/pictures/PicturesSeams.h"

#include <QImage>
#include <QString>

#include "platform/pictures/Picture.h"
#include "platform/pictures/internal/PictureBits.h"

namespace mawarin::seams {

bool SavePicture(const Picture& picture, const std::string& path) {
  return picture.Bits().Image().save(QString::fromStdString(path), "PNG");
}

Ref<Picture> DensePixels(const Picture& picture) {
  if (!picture.Bits().HasDense()) return {};
  const PictureBits& bits = picture.Bits();
  // Drawable at the dense scale returns the dense layer, with white see-through if Transparent is
  // 1; copy() detaches the result from later drawing.
  return New<Picture>(std::make_unique<PictureBits>(bits.Drawable(bits.DenseScale()).image.copy(), 32, false));
}

}  // namespace mawarin::seams
