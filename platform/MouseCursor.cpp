#include "platform/MouseCursor.h"

namespace mawarin {

MouseCursor::MouseCursor(const Ref<Picture>& image, std::int32_t hot_x, std::int32_t hot_y)
    : image_(image), hot_x_(hot_x), hot_y_(hot_y) {
  if (!image_) throw NilObjectException("a cursor needs an image");
}

}  // namespace mawarin
