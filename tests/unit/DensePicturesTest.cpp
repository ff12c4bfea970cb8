/*
 * Checks the picture resources against the sizes the drawing code relies on and against their
 * twins at the density at index 1 of test::kDensities. Plain pictures must have the listed sizes,
 * and twins exactly twice each side. Cursor twins must have twice the hot spot, and every twin
 * averaged in 2 × 2 blocks must stay close to its plain picture. The desktop icons are checked on
 * their own for four sizes, clear corners and an opaque middle.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <cmath>
#include <cstdlib>

#include "tests/support/ResourceFiles.h"

namespace mawarin {
namespace {

using test::LoadResourcePicture;

// Names the twin file of a plain picture through the density at index 1 of test::kDensities; the
// tests below expect that twin to be twice as wide and twice as high.
QString Dense(const QString& file) { return test::AtDensity(file, test::kDensities[1]); }

// The sizes the game's drawing relies on, in logical pixels: a screen of ratio 1 shows them one
// to one, and every other size is derived from them.
struct Size {
  const char* file;
  int width;
  int height;
};
constexpr std::array<Size, 20> kSizes = {{
    {"IconPict.png", 32, 32},        {"KestraworkPict.png", 32, 32},  {"TargetSystemPict.png", 16, 40},
    {"BackPict.png", 192, 192},      {"FieldMarkPict.png", 4096, 128}, {"WheelPict.png", 3072, 192},
    {"StartBtnPictN.png", 80, 40},   {"StartBtnPictR.png", 80, 40},    {"StartBtnPictD.png", 80, 40},
    {"StartBtnPictM.png", 80, 40},   {"PanelRPict.png", 80, 152},      {"PanelLPict.png", 80, 192},
    {"Digit1Pict.png", 14, 220},     {"Digit2Pict.png", 7, 121},       {"PanelRdPict.png", 46, 75},
    {"PanelLdPict.png", 52, 11},     {"StartPict.png", 50, 11},        {"Cursor168.png", 32, 32},
    {"Cursor169.png", 32, 32},       {"Cursor170.png", 32, 32},
}};

TEST(PlainPictures, KeepTheSizesTheGameDrawsThemAt) {
  for (const Size& size : kSizes) {
    const QImage plain = LoadResourcePicture(size.file);
    ASSERT_FALSE(plain.isNull()) << size.file;
    EXPECT_EQ(plain.width(), size.width) << size.file;
    EXPECT_EQ(plain.height(), size.height) << size.file;
  }
}

TEST(DensePictures, EachPictureAndCursorHasATwinOfTwiceThePixels) {
  for (const Size& size : kSizes) {
    const QImage dense = LoadResourcePicture(Dense(size.file));
    ASSERT_FALSE(dense.isNull()) << "no " << Dense(size.file).toStdString();
    EXPECT_EQ(dense.width(), 2 * size.width) << size.file;
    EXPECT_EQ(dense.height(), 2 * size.height) << size.file;
  }
}

TEST(DensePictures, CursorTwinsHaveTheirHotSpotOnTheSamePointOfTheDrawing) {
  for (const int number : {168, 169, 170}) {
    const QString file = QString("Cursor%1.png").arg(number);
    // A missing key splits into one empty part, so the size check below fails instead of comparing
    // zeros.
    const QStringList plain = QImage(test::ResourcePath(file)).text("HotSpot").split(',');
    const QStringList dense = QImage(test::ResourcePath(Dense(file))).text("HotSpot").split(',');
    ASSERT_EQ(plain.size(), 2) << number;
    ASSERT_EQ(dense.size(), 2) << number;
    EXPECT_EQ(dense[0].toInt(), 2 * plain[0].toInt()) << number;
    EXPECT_EQ(dense[1].toInt(), 2 * plain[1].toInt()) << number;
  }
}

// Each 2 × 2 block of a twin, averaged, comes close to the plain picture's pixel: the same
// layout, only finer. A part drawn at the wrong place or size in one of them shows as a large
// difference; finer edges and hinted captions as a small one.
TEST(DensePictures, TwinsShowTheSameLayoutAsThePlainPictures) {
  // A limit on the mean channel difference per plain pixel, on the 0 to 255 scale.
  constexpr double kMostMeanDifference = 12.0;
  for (const Size& size : kSizes) {
    const QImage plain = LoadResourcePicture(size.file);
    const QImage dense = LoadResourcePicture(Dense(size.file));
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(dense.isNull());
    ASSERT_EQ(dense.size(), plain.size() * 2);
    double sum = 0.0;
    for (int y = 0; y < plain.height(); ++y) {
      for (int x = 0; x < plain.width(); ++x) {
        const QRgb p = plain.pixel(x, y);
        for (const int shift : {24, 16, 8, 0}) {
          int block = 0;
          // d runs over the block: d % 2 picks the column offset and d / 2 the row offset, so d =
          // 3 is (2x + 1, 2y + 1).
          for (int d = 0; d < 4; ++d) block += static_cast<int>((dense.pixel(2 * x + d % 2, 2 * y + d / 2) >> shift) & 0xffU);
          // Shifts 24, 16, 8 and 0 pick alpha, red, green and blue, and each adds a quarter of its
          // difference. A block averaging 100 against a plain 80 in one channel only adds 20 / 4 =
          // 5.
          sum += std::abs(block / 4.0 - static_cast<double>((p >> shift) & 0xffU)) / 4.0;
        }
      }
    }
    // Dividing by the pixel count gives the mean over the whole picture, so a few soft edges stay
    // below the limit while a shifted part does not.
    EXPECT_LT(sum / (plain.width() * plain.height()), kMostMeanDifference) << size.file;
  }
}

TEST(DesktopIcons, ComeInTheIconThemesSizesWithClearCornersAndAnOpaqueMiddle) {
  for (const int size : {32, 64, 128, 256}) {
    const QImage icon = LoadResourcePicture(QString("AppIcon%1.png").arg(size));
    ASSERT_FALSE(icon.isNull()) << size;
    EXPECT_EQ(icon.size(), QSize(size, size));
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size;
    EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0) << size;
    EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255) << size;
  }
}

}  // namespace
}  // namespace mawarin
