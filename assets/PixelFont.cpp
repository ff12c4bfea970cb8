/*
 * Draws small text by looking up each character's hand-set rows in a fixed table and filling one
 * logical pixel for each '#'. SmallWidth measures a string with the same per-glyph widths, so
 * measuring and drawing agree. A glyph's width is the length of its first row, and each character
 * is followed by a one-pixel gap that is dropped after the last one.
 */
#include "assets/PixelFont.h"

#include <array>
#include <cstring>
#include <stdexcept>

#include "assets/Raster.h"

namespace mawarin::assets {

namespace {

// Only rows[0] is measured, so every row of a glyph must be as long as its first row.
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

// A linear search over the table. Any character without an entry, including lower-case letters and
// spaces, throws std::invalid_argument, so both measuring and drawing fail on such text.
const SmallGlyph& FindSmall(QChar c) {
  for (const SmallGlyph& glyph : kSmall) {
    if (QChar(glyph.key) == c) return glyph;
  }
  throw std::invalid_argument("no small glyph for a character");
}

}  // namespace

int PixelFont::SmallWidth(const QString& text) {
  int width = 0;
  for (const QChar c : text) {
    width += static_cast<int>(std::strlen(FindSmall(c).rows[0])) + 1;
  }
  // Each glyph added its width plus a gap, and the trailing gap is removed here. Empty text gives
  // 0. Example: "10" gives (2+1)+(3+1)-1 = 6.
  return width > 0 ? width - 1 : 0;
}

int PixelFont::DrawSmall(QPainter& painter, const QString& text, int x, int y, QColor ink) {
  int pen = x;
  for (const QChar c : text) {
    const SmallGlyph& glyph = FindSmall(c);
    const int width = static_cast<int>(std::strlen(glyph.rows[0]));
    for (int row = 0; row < kSmallHeight; ++row) {
      for (int col = 0; col < width; ++col) {
        if (glyph.rows[static_cast<std::size_t>(row)][col] == '#') {
          Raster::FillPixels(painter, QRect(pen + col, y + row, 1, 1), ink);
        }
      }
    }
    pen += width + 1;
  }
  // pen has moved past a trailing gap, which is taken off so the result matches SmallWidth.
  return pen - x - 1;
}

}  // namespace mawarin::assets
