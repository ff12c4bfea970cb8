#pragma once

// Inside the platform only: the pixels behind a Picture.

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <string>

namespace mawarin {

class TwinPixels;

// A logical coordinate, size or rectangle in the device pixels of a scale: each edge rounded to
// the nearest device pixel, so that rectangles that meet in logical pixels meet on the device.
int OnDevice(int logical, qreal scale);
QSize OnDevice(QSize logical, qreal scale);
QRect OnDevice(const QRect& logical, qreal scale);

// Opaque pure white becomes see-through, in place.
void MakeWhiteSeeThrough(QImage& image);
// Whether every pixel of the image is opaque, whatever its format says.
bool IsOpaque(const QImage& image);

// The pixels of a picture, always premultiplied ARGB: Qt paints into that format fastest and
// draws from it 15-30 times faster than from indexed or plain ARGB sources.
//
// On a high-DPI screen a picture also keeps its content at the screen's ratio (its dense pixels):
// the same logical pixels, each as `scale` device pixels a side. Drawing goes into both, in
// logical coordinates; the dense pixels are what the screen shows, one to one, while pixel
// reads, sizes and masks always see the plain ones, exactly as on a screen of ratio 1.
class PictureBits {
 public:
  // `opaque`: every pixel is opaque (a file without see-through pixels, a new picture).
  PictureBits(QImage image, std::int32_t depth, bool opaque = true);
  ~PictureBits();

  // Dense pixels at `scale` that the picture is drawn into: a blank canvas of the device size.
  void SetDense(QImage dense, qreal scale);
  // Dense pixels at `scale` made from the twin of twice the pixels beside the file at `path`.
  void SetTwin(const std::string& path, qreal scale);

  std::int32_t Depth() const { return depth_; }
  // The plain pixels; where the picture is see-through, its white may be held as see-through.
  const QImage& Image() const { return plain_.image; }
  // The plain pixels to draw into, white as white.
  QImage& MutableImage();
  // One plain pixel, premultiplied; white where the picture is white.
  QRgb Pixel(int x, int y) const;

  // Whether the picture has dense pixels; a twin that is missing or of another size gives none.
  bool HasDense() const;
  qreal DenseScale() const { return dense_scale_; }
  // The dense pixels to draw into; made opaque from the twin first where they come from one.
  QImage& MutableDense();

  std::int32_t Transparent() const { return transparent_; }
  void SetTransparent(std::int32_t transparent);

  // What to draw from on a surface of the device ratio: the dense pixels there when the picture
  // has them, else the plain ones; with white made see-through when Transparent is 1. Worked out
  // once after each change, never per draw.
  struct Source {
    const QImage& image;
    qreal scale;  // device pixels of the image per logical pixel
  };
  Source Drawable(qreal device_ratio) const;

  // Called after drawing into the pixels, with the logical area changed: applies the depth's
  // rule there.
  void Changed(const QRect& area);

 private:
  // One set of pixels. An opaque one makes white see-through in place and undoes it again (every
  // see-through pixel was white); one with see-through pixels of its own keeps a copy instead.
  struct Layer {
    QImage image;
    bool opaque = true;
    bool white_see_through = false;  // in `image` itself, for the opaque
    QImage copy;                     // see-through, for the others
    bool copy_stale = true;

    const QImage& Shown(bool see_through);
    QImage& AsDrawn();
  };

  // The dense pixels from the twin for the transparency, unless they are made for it.
  void MakeFromTwin(std::int32_t transparency) const;

  mutable Layer plain_;
  mutable Layer dense_;
  mutable qreal dense_scale_ = 0.0;
  std::int32_t depth_;
  std::int32_t transparent_ = 0;

  // While the dense pixels come from a twin and nothing has been drawn into them; they are made
  // for one transparency, white see-through already where it is 1.
  mutable std::unique_ptr<TwinPixels> twin_;
  mutable std::int32_t made_for_ = -1;
};

// The device pixels per logical pixel that pictures keep dense pixels at: the highest ratio among
// the screens; 1 (none kept) when every screen has ratio 1.
qreal DenseScale();

}  // namespace mawarin
