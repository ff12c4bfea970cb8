#pragma once

// Hooks into the pictures room, for tests (and the in-process probes in bench/) only.

#include <string>

#include "platform/base/Object.h"

namespace mawarin {
class Picture;
}

namespace mawarin::seams {

// Writes the picture as a PNG file; false when it cannot.
bool SavePicture(const Picture& picture, const std::string& path);
// The picture's pixels at the screen's ratio, which a screen of a ratio above 1 shows one to one,
// as a picture of their own; empty when it has none (on a screen of ratio 1, or a mask).
Ref<Picture> DensePixels(const Picture& picture);

}  // namespace mawarin::seams
