#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>
#include <QSize>
#include <QString>
#include <algorithm>

#include "harness/TempFolder.h"
#include "platform/pictures/internal/PictureBits.h"
#include "platform/pictures/internal/TwinPixels.h"

// A picture's twin of twice the pixels, made into pixels at the screen's ratio.
namespace mawarin {
namespace {

// On a screen of Xft.dpi 125 (ratio 125/96) a twin 146 pixels wide maps onto 95.05 device pixels:
// it is scaled at exactly 125/192 all the same, as part of a picture widened to 192 pixels, not
// stretched to fit a width that only comes within 0.01 of a whole one (149 × 125/192 = 97.005).
TEST(TwinPixels, ScalesATwinAtExactlyTheRatioWhereItsSidesComeNearWholePixels) {
  constexpr double kRatio = 125.0 / 96.0;
  const QSize plain(73, 96);
  QImage twin(plain * 2, QImage::Format_ARGB32_Premultiplied);
  QRandomGenerator noise(25);
  for (int y = 0; y < twin.height(); ++y) {
    for (int x = 0; x < twin.width(); ++x) {
      // No pure white: the twin of an opaque file has its white made see-through.
      twin.setPixel(x, y, qRgb(noise.bounded(255), noise.bounded(255), noise.bounded(255)));
    }
  }
  const harness::TempFolder folder;
  ASSERT_TRUE(twin.save(QString::fromStdString(folder.File("Noise@2x.png"))));

  QImage widened(192, twin.height(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < widened.height(); ++y) {
    for (int x = 0; x < widened.width(); ++x) widened.setPixel(x, y, twin.pixel(std::min(x, twin.width() - 1), y));
  }
  const QImage expected = widened.scaled(125, 125, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .copy(QRect(QPoint(0, 0), OnDevice(plain, kRatio)));

  TwinPixels pixels(folder.File("Noise.png"), plain, kRatio);
  const QImage made = pixels.Take(0).image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  ASSERT_EQ(made.size(), expected.size());
  EXPECT_EQ(made, expected);
}

}  // namespace
}  // namespace mawarin
