#pragma once

// Inside the platform only: the pixels behind a Picture.

#include <QImage>
#include <QRect>
#include <cstdint>

namespace mawarin {

// The pixels of a picture, always premultiplied ARGB: Qt paints into that format fastest and
// draws from it 15-30 times faster than from indexed or plain ARGB sources.
class PictureBits {
 public:
  PictureBits(QImage image, std::int32_t depth);

  std::int32_t Depth() const { return depth_; }
  const QImage& Image() const { return image_; }
  QImage& MutableImage() { return image_; }

  std::int32_t Transparent() const { return transparent_; }
  void SetTransparent(std::int32_t transparent);

  // The form to draw from: with white made see-through when Transparent is 1. Worked out once
  // after each change, never per draw.
  const QImage& Drawable() const;

  // Called after drawing into the pixels: applies the depth's rule to the changed area.
  void Changed(const QRect& area);

 private:
  QImage image_;
  std::int32_t depth_;
  std::int32_t transparent_ = 0;
  mutable QImage see_through_;
  mutable bool see_through_stale_ = true;
};

}  // namespace mawarin
