#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace mawarin {

class Graphics;
class PictureBits;

// A picture of a given size and nominal colour depth (1, 8, 16, 24 or 32 bits). Drawing into a
// picture of depth 1 leaves every pixel black or white. A new picture is white.
class Picture : public Object {
 public:
  // Empty when a picture of that size and depth cannot be made (a side of 0 or less, another
  // depth, or no memory for it).
  static Ref<Picture> Create(std::int32_t width, std::int32_t height, std::int32_t depth);
  // Empty when the file is missing or cannot be read as a picture.
  static Ref<Picture> Open(const std::string& path);

  ~Picture() override;

  std::int32_t Width() const;
  std::int32_t Height() const;
  std::int32_t Depth() const;

  // 1: the picture's pure white pixels are see-through wherever it is drawn; 0: opaque.
  std::int32_t Transparent() const;
  void SetTransparent(std::int32_t transparent);

  // The picture's own drawing context; the same one at every call.
  Ref<mawarin::Graphics> Graphics();

  // Platform use only.
  explicit Picture(std::unique_ptr<PictureBits> bits);
  PictureBits& Bits() const { return *bits_; }

 private:

  std::unique_ptr<PictureBits> bits_;
  Ref<mawarin::Graphics> graphics_;
};

}  // namespace mawarin
