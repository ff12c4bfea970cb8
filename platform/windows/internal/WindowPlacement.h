#pragma once

#include <cstdint>

namespace mawarin {

// A rectangle on the screen, in pixels; right and bottom are one past the last pixel.
struct ScreenRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  std::int32_t Right() const { return left + width; }
  std::int32_t Bottom() const { return top + height; }
  bool Empty() const { return width <= 0 || height <= 0; }
  bool Intersects(const ScreenRect& other) const {
    return !Empty() && !other.Empty() && left < other.Right() && other.left < Right() && top < other.Bottom() &&
           other.top < Bottom();
  }
  bool operator==(const ScreenRect&) const = default;
};

// Where a window of the given frame size opens beside the window in front (its frame `anchor`),
// within the screen's free `area`, so that both stay in sight: to the anchor's right, else to its
// left, else below or above it. Where the screen has room for none of these, it goes against an
// edge of the screen (against a side, as low as the screen lets it), covering as little as it can
// of the `kept` part of the anchor (the part the player watches), then of the rest of the anchor.
// It always lies on the screen; a window larger than the screen lies against its top and left
// edges. Returns the frame's new rectangle.
ScreenRect PlaceBeside(const ScreenRect& area, const ScreenRect& anchor, const ScreenRect& kept, std::int32_t width,
                       std::int32_t height);

}  // namespace mawarin
