/*
 * Helpers that the picture-drawing code shares: canvases sized in device pixels for a scale,
 * painter settings for crisp or smooth drawing, and whole-image pixel passes. The passes average
 * layers, cut a layer out against its background, drop alpha and copy without blending. Average
 * and CutOut read pixels directly as 32-bit QRgb scanlines, so their inputs must be 32-bit images
 * of matching size.
 */
#include "assets/Raster.h"

#include <array>
#include <cstdint>

namespace mawarin::assets {

namespace {
// CutOut writes this opaque white to every pixel the layer leaves uncovered.
constexpr QRgb kClear = 0xffffffff;
constexpr QRgb kNearlyClear = 0xfffefefe;
}  // namespace

QImage Raster::Canvas(int width, int height, QColor fill) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(fill);
  return image;
}

QImage Raster::Canvas(int width, int height, int scale, QColor fill) {
  return Canvas(width * scale, height * scale, fill);
}

void Raster::Logical(QPainter& painter, int scale) { painter.scale(scale, scale); }

// Antialiasing is switched off only between save and restore. The rectangle then fills whole
// device-pixel blocks even on a smoothed painter, and the painter's own hints come back
// afterwards.
void Raster::FillPixels(QPainter& painter, const QRect& area, QColor colour) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(area, colour);
  painter.restore();
}

void Raster::Smooth(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
}

// Needs at least one layer. front() sets the size, and every other layer must be at least as
// large.
QImage Raster::Average(const std::vector<QImage>& layers) {
  const int width = layers.front().width();
  const int height = layers.front().height();
  const auto count = static_cast<std::uint32_t>(layers.size());
  QImage result = Canvas(width, height);
  for (int y = 0; y < height; ++y) {
    auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < width; ++x) {
      std::array<std::uint32_t, 4> sums{};
      for (const QImage& layer : layers) {
        const QRgb p = reinterpret_cast<const QRgb*>(layer.constScanLine(y))[x];
        sums[0] += static_cast<std::uint32_t>(qAlpha(p));
        sums[1] += static_cast<std::uint32_t>(qRed(p));
        sums[2] += static_cast<std::uint32_t>(qGreen(p));
        sums[3] += static_cast<std::uint32_t>(qBlue(p));
      }
      // Rounds to nearest by adding half the count before dividing. With two layers whose reds are
      // 10 and 13, (23+1)/2 = 12.
      const auto mean = [&](std::uint32_t sum) { return static_cast<int>((sum + count / 2) / count); };
      out[x] = qRgba(mean(sums[1]), mean(sums[2]), mean(sums[3]), mean(sums[0]));
    }
  }
  return result;
}

QImage Raster::CutOut(const QImage& layer, const QImage& beneath) {
  // The layer is painted over a copy of the real background, so partly covered edge pixels take
  // the background's colour and not white.
  QImage composed = beneath.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  {
    QPainter painter(&composed);
    painter.drawImage(0, 0, layer);
  }
  QImage result(layer.size(), QImage::Format_RGB32);
  for (int y = 0; y < layer.height(); ++y) {
    const auto* cover = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
    const auto* seen = reinterpret_cast<const QRgb*>(composed.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < layer.width(); ++x) {
      // Coverage is judged from the layer's own alpha, not from the composite. Any nonzero alpha
      // keeps the composed pixel.
      if (qAlpha(cover[x]) == 0) {
        out[x] = kClear;
      } else {
        // Forcing full alpha makes the pixel comparable with kClear.
        const QRgb p = seen[x] | 0xff000000U;
        out[x] = p == kClear ? kNearlyClear : p;
      }
    }
  }
  return result;
}

QImage Raster::Opaque(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

void Raster::Blit(QImage& target, const QImage& source, int x, int y) {
  QPainter painter(&target);
  // Source mode replaces the target's pixels, alpha included, instead of blending over them.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(x, y, source);
}

QColor Raster::Mix(QColor a, QColor b, double t) {
  // A t of 0 gives a and 1 gives b. Adding 0.5 before truncation rounds non-negative values:
  // mixing 0 and 255 at 0.5 gives 128.
  const auto lerp = [t](int u, int v) { return static_cast<int>(u + (v - u) * t + 0.5); };
  return {lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
          lerp(a.alpha(), b.alpha())};
}

}  // namespace mawarin::assets
