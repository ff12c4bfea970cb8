#include "assets/PixelFont.h"

#include <array>
#include <cstring>
#include <stdexcept>

namespace mawarin::assets {

namespace {

using Figure = std::array<const char*, PixelFont::kFigureHeight>;

constexpr std::array<Figure, 11> kFigures = {{
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},
    {"..#..", ".##..", "#.#..", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"},
    {".###.", "#...#", "....#", "....#", "...#.", "..#..", ".#...", "#....", "#####"},
    {".###.", "#...#", "....#", "....#", "..##.", "....#", "....#", "#...#", ".###."},
    {"...#.", "..##.", ".#.#.", "#..#.", "#..#.", "#####", "...#.", "...#.", "...#."},
    {"#####", "#....", "#....", "####.", "....#", "....#", "....#", "#...#", ".###."},
    {"..##.", ".#...", "#....", "#....", "####.", "#...#", "#...#", "#...#", ".###."},
    {"#####", "....#", "....#", "...#.", "...#.", "..#..", "..#..", "..#..", "..#.."},
    {".###.", "#...#", "#...#", "#...#", ".###.", "#...#", "#...#", "#...#", ".###."},
    {".###.", "#...#", "#...#", "#...#", ".####", "....#", "....#", "...#.", ".##.."},
    {".....", ".....", ".....", ".....", "#####", ".....", ".....", ".....", "....."},
}};

struct SmallGlyph {
  char key;
  std::array<const char*, PixelFont::kSmallHeight> rows;
};

constexpr std::array<SmallGlyph, 15> kSmall = {{
    {'0', {"###", "#.#", "#.#", "#.#", "###"}},
    {'1', {".#", "##", ".#", ".#", ".#"}},
    {'2', {"###", "..#", "###", "#..", "###"}},
    {'3', {"###", "..#", ".##", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}},
    {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}},
    {'9', {"###", "#.#", "###", "..#", "###"}},
    {'L', {"#.", "#.", "#.", "#.", "##"}},
    {'I', {"#", "#", "#", "#", "#"}},
    {'N', {"#.#", "###", "###", "#.#", "#.#"}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
}};

const SmallGlyph& FindSmall(QChar c) {
  for (const SmallGlyph& glyph : kSmall) {
    if (QChar(glyph.key) == c) return glyph;
  }
  throw std::invalid_argument("no small glyph for a character");
}

void Plot(QImage& target, int x, int y, QColor ink) {
  if (target.rect().contains(x, y)) target.setPixelColor(x, y, ink);
}

}  // namespace

void PixelFont::DrawFigure(QImage& target, int glyph, int x, int y, QColor ink) {
  const Figure& rows = kFigures.at(static_cast<std::size_t>(glyph));
  for (int row = 0; row < kFigureHeight; ++row) {
    for (int col = 0; col < kFigureWidth; ++col) {
      if (rows[static_cast<std::size_t>(row)][col] == '#') Plot(target, x + col, y + row, ink);
    }
  }
}

int PixelFont::SmallWidth(const QString& text) {
  int width = 0;
  for (const QChar c : text) {
    width += static_cast<int>(std::strlen(FindSmall(c).rows[0])) + 1;
  }
  return width > 0 ? width - 1 : 0;
}

int PixelFont::DrawSmall(QImage& target, const QString& text, int x, int y, QColor ink) {
  int pen = x;
  for (const QChar c : text) {
    const SmallGlyph& glyph = FindSmall(c);
    const int width = static_cast<int>(std::strlen(glyph.rows[0]));
    for (int row = 0; row < kSmallHeight; ++row) {
      for (int col = 0; col < width; ++col) {
        if (glyph.rows[static_cast<std::size_t>(row)][col] == '#') Plot(target, pen + col, y + row, ink);
      }
    }
    pen += width + 1;
  }
  return pen - x - 1;
}

}  // namespace mawarin::assets
