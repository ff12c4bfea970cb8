#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/pictures/Graphics.h"
#include "platform/pictures/Picture.h"

namespace mawarin::test {

// A picture of one colour.
inline Ref<Picture> SolidPicture(std::int32_t width, std::int32_t height, Color color, std::int32_t depth = 32) {
  Ref<Picture> picture = Picture::Create(width, height, depth);
  picture->Graphics()->SetForeColor(color);
  picture->Graphics()->FillRect(0, 0, width, height);
  return picture;
}

inline void Fill(const Ref<Picture>& picture, std::int32_t x, std::int32_t y, std::int32_t width,
                 std::int32_t height, Color color) {
  const Ref<Graphics> g = picture->Graphics();
  const Color before = g->ForeColor();
  g->SetForeColor(color);
  g->FillRect(x, y, width, height);
  g->SetForeColor(before);
}

inline Color PixelOf(const Ref<Picture>& picture, std::int32_t x, std::int32_t y) {
  return picture->Graphics()->Pixel(x, y);
}

// The colours of a picture's row from x to x + count - 1, for readable comparisons.
inline std::vector<Color> Row(const Ref<Picture>& picture, std::int32_t x, std::int32_t y, std::int32_t count) {
  std::vector<Color> colors;
  for (std::int32_t i = 0; i < count; ++i) colors.push_back(PixelOf(picture, x + i, y));
  return colors;
}

// Whether every pixel of the rectangle has the colour.
inline bool FilledWith(const Ref<Picture>& picture, std::int32_t x, std::int32_t y, std::int32_t width,
                  std::int32_t height, Color color) {
  for (std::int32_t j = y; j < y + height; ++j) {
    for (std::int32_t i = x; i < x + width; ++i) {
      if (!(PixelOf(picture, i, j) == color)) return false;
    }
  }
  return true;
}

constexpr Color kWhite = RGB(255, 255, 255);
constexpr Color kBlack = RGB(0, 0, 0);

}  // namespace mawarin::test

namespace mawarin {
// Lets GoogleTest print colours in failure messages.
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "RGB(" << c.Red() << ", " << c.Green() << ", " << c.Blue() << ")";
}
}  // namespace mawarin
