#pragma once

// Inside the platform only: the pixels behind a Picture.

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <string>

namespace mawarin {

// The pixels of a picture, always premultiplied ARGB: Qt paints into that format fastest and
// draws from it 15-30 times faster than from indexed or plain ARGB sources.
//
// On a high-DPI screen a picture also keeps its content at twice the density: the same logical
// pixels, each as 2 × 2 device pixels. Drawing goes into both, in logical coordinates; the dense
// pixels are what a screen of a ratio above 1 shows, while pixel reads, sizes and masks always
// see the plain ones, exactly as on a screen of ratio 1.
class PictureBits {
 public:
  static constexpr int kDenseScale = 2;

  PictureBits(QImage image, std::int32_t depth, QImage dense = QImage());

  std::int32_t Depth() const { return depth_; }
  const QImage& Image() const { return plain_.image; }
  QImage& MutableImage() { return plain_.image; }

  // The pixels at kDenseScale; null when the picture has none.
  bool HasDense() const { return !dense_.image.isNull(); }
  const QImage& Dense() const { return dense_.image; }
  QImage& MutableDense() { return dense_.image; }

  std::int32_t Transparent() const { return transparent_; }
  void SetTransparent(std::int32_t transparent);

  // What to draw from on a surface of the device scale (1 or kDenseScale): the dense pixels
  // there when the picture has them, else the plain ones; with white made see-through when
  // Transparent is 1. Worked out once after each change, never per draw.
  struct Source {
    const QImage& image;
    int scale;  // device pixels of the image per logical pixel
  };
  Source Drawable(int device_scale) const;

  // Called after drawing into the pixels, with the logical area changed: applies the depth's
  // rule there.
  void Changed(const QRect& area);

 private:
  struct Layer {
    QImage image;
    mutable QImage see_through;
    mutable bool see_through_stale = true;

    const QImage& SeeThrough() const;
  };

  Layer plain_;
  Layer dense_;
  std::int32_t depth_;
  std::int32_t transparent_ = 0;
};

// Whether pictures keep dense pixels: when any screen has a device pixel ratio above 1.
bool PicturesAreDense();

// "Name@2x.png" beside "Name.png": the file of a picture's dense pixels.
std::string DensePicturePath(const std::string& path);
// The dense pixels from that file, premultiplied; null when there is no such file, or when it
// is not the plain size exactly doubled.
QImage OpenDense(const std::string& path, QSize plain_size);

}  // namespace mawarin
