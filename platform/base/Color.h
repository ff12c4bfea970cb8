#pragma once

#include <algorithm>
#include <cstdint>

namespace mawarin {

// An opaque colour of three 8-bit components.
class Color {
 public:
  constexpr Color() = default;
  constexpr Color(int red, int green, int blue)
      : red_(Clamp(red)), green_(Clamp(green)), blue_(Clamp(blue)) {}

  constexpr int Red() const { return red_; }
  constexpr int Green() const { return green_; }
  constexpr int Blue() const { return blue_; }

  // The HSV value (brightness): the largest component over full intensity, 0 to 1.
  constexpr double Value() const { return std::max({red_, green_, blue_}) / 255.0; }

  constexpr bool operator==(const Color&) const = default;

 private:
  static constexpr std::uint8_t Clamp(int c) { return static_cast<std::uint8_t>(std::clamp(c, 0, 255)); }

  std::uint8_t red_ = 0;
  std::uint8_t green_ = 0;
  std::uint8_t blue_ = 0;
};

constexpr Color RGB(int red, int green, int blue) { return Color(red, green, blue); }

}  // namespace mawarin
