/*
 * Scores how well the dark pixels of a screen grab match a text. Crop reduces both the grab and a
 * drawing of the text in the application's font to their inked box. InkMatch draws the text at
 * each pixel size from 6 to 64 and keeps only drawings whose box is within 2 pixels of the seen
 * one. It returns the best Overlap of those drawings at shifts of up to one pixel each way.
 */
#include "tests/e2e/TextOnScreen.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <vector>

namespace mawarin::e2e {
namespace {

constexpr int kInk = 128;  // darker than this is ink

// The inked pixels, cropped to the smallest box that holds them.
struct Ink {
  int width = 0;
  int height = 0;
  std::vector<bool> on;
  bool At(int x, int y) const {
    // Out-of-box reads give false, so Overlap may probe past either ink's edges.
    return x >= 0 && y >= 0 && x < width && y < height && on[static_cast<std::size_t>(y * width + x)];
  }
};

template <class Dark>
Ink Crop(int width, int height, Dark dark) {
  // Bounds start inverted so the first dark pixel sets all four; right still -1 means no ink,
  // giving an empty Ink.
  int left = width;
  int top = height;
  int right = -1;
  int bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!dark(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  Ink ink;
  if (right < 0) return ink;
  ink.width = right - left + 1;
  ink.height = bottom - top + 1;
  ink.on.resize(static_cast<std::size_t>(ink.width * ink.height));
  for (int y = 0; y < ink.height; ++y) {
    for (int x = 0; x < ink.width; ++x) ink.on[static_cast<std::size_t>(y * ink.width + x)] = dark(left + x, top + y);
  }
  return ink;
}

Ink Drawn(const QString& text, int pixel_size) {
  QFont font = QApplication::font();
  font.setPixelSize(pixel_size);
  // A margin of one pixel_size around the text, with the baseline at 2*pixel_size: size 10 and
  // four characters give a 60x30 image, with the text from x=10.
  QImage image(pixel_size * (text.size() + 2), pixel_size * 3, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(pixel_size, pixel_size * 2, text);
  }
  return Crop(image.width(), image.height(), [&](int x, int y) { return qGray(image.pixel(x, y)) < kInk; });
}

// Intersection over union of two inks laid on each other with the second moved by (dx, dy).
double Overlap(const Ink& a, const Ink& b, int dx, int dy) {
  int both = 0;
  int either = 0;
  // Loops span both boxes: widths 10 and 8 with dx=-1 run x from -1 to 9.
  for (int y = std::min(0, dy); y < std::max(a.height, b.height + dy); ++y) {
    for (int x = std::min(0, dx); x < std::max(a.width, b.width + dx); ++x) {
      const bool in_a = a.At(x, y);
      const bool in_b = b.At(x - dx, y - dy);
      both += in_a && in_b;
      either += in_a || in_b;
    }
  }
  return either == 0 ? 0.0 : static_cast<double>(both) / either;
}

}  // namespace

double InkMatch(const harness::ScreenImage& shown, const std::string& text) {
  const Ink seen = Crop(shown.Width(), shown.Height(), [&](int x, int y) { return shown.At(x, y).Luminance() < kInk; });
  if (seen.width == 0) return 0.0;
  double best = 0.0;
  for (int size = 6; size <= 64; ++size) {
    const Ink drawn = Drawn(QString::fromStdString(text), size);
    // A drawing far from the seen size cannot be the same text at that size.
    if (std::abs(drawn.width - seen.width) > 2 || std::abs(drawn.height - seen.height) > 2) continue;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) best = std::max(best, Overlap(seen, drawn, dx, dy));
    }
  }
  return best;
}

}  // namespace mawarin::e2e
