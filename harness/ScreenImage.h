#pragma once

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace mawarin::harness {

// A rectangle on the screen, in pixels; right and bottom are one past the last pixel.
struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  int Right() const { return x + width; }
  int Bottom() const { return y + height; }
  bool Empty() const { return width <= 0 || height <= 0; }
  bool Intersects(const Box& o) const {
    return !Empty() && !o.Empty() && x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom();
  }
  bool Contains(const Box& o) const { return o.x >= x && o.y >= y && o.Right() <= Right() && o.Bottom() <= Bottom(); }
};

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
  bool Near(const Rgb& o, int tolerance = 3) const {
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
  }
  int Luminance() const { return (299 * r + 587 * g + 114 * b) / 1000; }
};

// Pixels taken from the screen; x and y count from the box's corner.
class ScreenImage {
 public:
  ScreenImage() = default;
  ScreenImage(Box box, std::vector<Rgb> pixels) : box_(box), pixels_(std::move(pixels)) {}

  const Box& Area() const { return box_; }
  int Width() const { return box_.width; }
  int Height() const { return box_.height; }
  bool Empty() const { return pixels_.empty(); }
  Rgb At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * box_.width + x)]; }

 private:
  Box box_;
  std::vector<Rgb> pixels_;
};

}  // namespace mawarin::harness
