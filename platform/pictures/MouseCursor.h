#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Object.h"
#include "platform/pictures/Picture.h"

namespace mawarin {

// A mouse cursor: an image and the point of it that is the pointer's position.
class MouseCursor : public Object {
 public:
  // A cursor stored as a PNG whose text entry "HotSpot" holds "x,y"; empty when the file is
  // missing or unreadable or has no hot spot inside the image.
  static Ref<MouseCursor> Open(const std::string& path);

  // An empty image is a call through an empty reference.
  MouseCursor(const Ref<Picture>& image, std::int32_t hot_x, std::int32_t hot_y);

  const Ref<Picture>& Image() const { return image_; }
  std::int32_t HotX() const { return hot_x_; }
  std::int32_t HotY() const { return hot_y_; }

 private:
  Ref<Picture> image_;
  std::int32_t hot_x_;
  std::int32_t hot_y_;
};

}  // namespace mawarin
