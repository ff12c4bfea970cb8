#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <string>

#include "harness/TempFolder.h"
#include "platform/pictures/Graphics.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/PicturesSeams.h"
#include "tests/hidpi/ScreenRatio.h"
#include "tests/support/Pictures.h"

namespace mawarin {
namespace {

using test::FilledWith;
using seams::DensePixels;
using test::Fill;
using test::kBlack;
using test::kWhite;
using test::OnScreen;
using test::PixelOf;
using test::SolidPicture;

constexpr Color kRed = RGB(220, 0, 0);
constexpr Color kGreen = RGB(0, 200, 0);
constexpr Color kBlue = RGB(0, 0, 220);
constexpr Color kYellow = RGB(230, 230, 0);

// A logical rectangle as the dense pixels have it: each edge on the nearest device pixel.
struct DeviceRect {
  int x, y, width, height;
};
DeviceRect OnScreen(int x, int y, int width, int height) {
  return {OnScreen(x), OnScreen(y), OnScreen(x + width) - OnScreen(x), OnScreen(y + height) - OnScreen(y)};
}
bool FilledWith(const Ref<Picture>& picture, const DeviceRect& r, Color color) {
  return test::FilledWith(picture, r.x, r.y, r.width, r.height, color);
}

// Saves an image as a picture file: opaque files as plain RGB, as the resource generator writes
// them, the others with their see-through pixels.
void Save(const QImage& image, const std::string& path) {
  const bool opaque = image.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32) ==
                      image.convertToFormat(QImage::Format_ARGB32);
  const QImage saved = image.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  EXPECT_TRUE(saved.save(QString::fromStdString(path)));
}

QImage Solid(int width, int height, QRgb color) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

void FillImage(QImage& image, int x, int y, int width, int height, QRgb color) {
  for (int j = y; j < y + height; ++j) {
    for (int i = x; i < x + width; ++i) image.setPixel(i, j, color);
  }
}

// A strip of two 4 × 4 frames saved as a picture file with a twin of twice the pixels, whose
// frames have other colours, so that a pixel tells which density it came from: plain frames red
// and green, dense frames blue and yellow.
class TwinFiles : public testing::Test {
 protected:
  TwinFiles() {
    QImage plain = Solid(8, 4, qRgb(220, 0, 0));
    FillImage(plain, 4, 0, 4, 4, qRgb(0, 200, 0));
    QImage dense = Solid(16, 8, qRgb(0, 0, 220));
    FillImage(dense, 8, 0, 8, 8, qRgb(230, 230, 0));
    Save(plain, Path("Strip.png"));
    Save(dense, Path("Strip@2x.png"));
    Save(plain, Path("Odd.png"));
    Save(Solid(24, 12, qRgb(0, 0, 220)), Path("Odd@2x.png"));
  }
  std::string Path(const std::string& name) const { return folder_.File(name); }

 private:
  harness::TempFolder folder_;
};

TEST(DensePictures, AreMadeAtTheScreensRatioExceptMasks) {
  for (const std::int32_t depth : {8, 16, 24, 32}) {
    const Ref<Picture> picture = Picture::Create(10, 6, depth);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 10);
    EXPECT_EQ(picture->Height(), 6);
    const Ref<Picture> dense = DensePixels(*picture);
    if (test::ScreenIsDense()) {
      ASSERT_TRUE(dense) << "depth " << depth;
      EXPECT_EQ(dense->Width(), OnScreen(10));
      EXPECT_EQ(dense->Height(), OnScreen(6));
      EXPECT_TRUE(test::FilledWith(dense, 0, 0, OnScreen(10), OnScreen(6), kWhite));
    } else {
      EXPECT_FALSE(dense) << "depth " << depth;
    }
  }
  EXPECT_FALSE(DensePixels(*Picture::Create(10, 6, 1)));
}

TEST_F(TwinFiles, DrawingTakesTheSameLogicalRectanglesAtBothDensities) {
  const Ref<Picture> strip = Picture::Open(Path("Strip.png"));
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->Width(), 8);
  EXPECT_EQ(strip->Height(), 4);

  const Ref<Picture> target = Picture::Create(16, 16, 32);
  target->Graphics()->SetUseOldRenderer(true);
  target->Graphics()->DrawPicture(strip, 3, 5, 4, 4, 4, 0, 4, 4);  // the second frame
  target->Graphics()->SetForeColor(kRed);
  target->Graphics()->FillRect(12, 1, 2, 3);

  // Pixel reads see the plain pixels, wherever the program runs.
  EXPECT_TRUE(FilledWith(target, 3, 5, 4, 4, kGreen));
  EXPECT_TRUE(FilledWith(target, 12, 1, 2, 3, kRed));
  EXPECT_EQ(PixelOf(target, 2, 5), kWhite);
  EXPECT_EQ(PixelOf(target, 7, 9), kWhite);

  const Ref<Picture> dense = DensePixels(*target);
  if (!test::ScreenIsDense()) {
    EXPECT_FALSE(dense);
    return;
  }
  // The twin's frame, at the rectangle's place on the device, and nothing of it outside.
  ASSERT_TRUE(dense);
  const DeviceRect frame = OnScreen(3, 5, 4, 4);
  const DeviceRect fill = OnScreen(12, 1, 2, 3);
  EXPECT_TRUE(FilledWith(dense, frame, kYellow));
  EXPECT_TRUE(FilledWith(dense, fill, kRed));
  EXPECT_EQ(PixelOf(dense, frame.x - 1, frame.y), kWhite);
  EXPECT_EQ(PixelOf(dense, frame.x, frame.y - 1), kWhite);
  EXPECT_EQ(PixelOf(dense, frame.x + frame.width, frame.y + frame.height - 1), kWhite);
  EXPECT_EQ(PixelOf(dense, frame.x, frame.y + frame.height), kWhite);
  EXPECT_EQ(PixelOf(dense, fill.x - 1, fill.y), kWhite);
}

TEST_F(TwinFiles, WithoutATwinOfTheRightSizeThePlainPixelsStandIn) {
  const Ref<Picture> odd = Picture::Open(Path("Odd.png"));
  ASSERT_TRUE(odd);
  EXPECT_FALSE(DensePixels(*odd));
  const Ref<Picture> target = Picture::Create(8, 4, 32);
  target->Graphics()->DrawPicture(odd, 0, 0);
  const Ref<Picture> dense = DensePixels(*target);
  if (!dense) return;
  if (test::ScreenRatio() == 2.0) {
    // Each plain pixel as a block of 2 × 2.
    EXPECT_TRUE(FilledWith(dense, OnScreen(0, 0, 4, 4), kRed));
    EXPECT_TRUE(FilledWith(dense, OnScreen(4, 0, 4, 4), kGreen));
  } else {
    // Scaled smoothly: the colours meet in a blend, and away from it they are whole.
    EXPECT_TRUE(FilledWith(dense, OnScreen(0, 0, 3, 4), kRed));
    EXPECT_TRUE(FilledWith(dense, OnScreen(5, 0, 3, 4), kGreen));
  }
}

TEST_F(TwinFiles, WhiteIsSeeThroughAtBothDensities) {
  const Ref<Picture> stamp = SolidPicture(4, 4, kWhite);
  Fill(stamp, 1, 1, 2, 2, kBlue);
  stamp->SetTransparent(1);
  const Ref<Picture> target = SolidPicture(4, 4, kRed);
  target->Graphics()->DrawPicture(stamp, 0, 0);
  EXPECT_EQ(PixelOf(target, 0, 0), kRed);
  EXPECT_EQ(PixelOf(target, 1, 1), kBlue);
  EXPECT_EQ(PixelOf(stamp, 0, 0), kWhite) << "a see-through picture still reads white";
  if (const Ref<Picture> dense = DensePixels(*target)) {
    EXPECT_TRUE(FilledWith(dense, OnScreen(0, 0, 4, 1), kRed));
    EXPECT_TRUE(FilledWith(dense, OnScreen(1, 1, 2, 2), kBlue));
  }
}

// Guards that a see-through picture loaded for a screen between the densities has no light rim:
// white goes before its twin is scaled, so its edges blend into what lies beneath, not into white.
TEST_F(TwinFiles, ASeeThroughPictureLeavesNoWhiteRimAtAnyRatio) {
  // A red disc on white; its edge falls between device pixels at fractional ratios.
  QImage plain = Solid(12, 12, qRgb(255, 255, 255));
  QImage twin = Solid(24, 24, qRgb(255, 255, 255));
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      if ((x - 11.5) * (x - 11.5) + (y - 11.5) * (y - 11.5) < 81.0) twin.setPixel(x, y, qRgb(220, 0, 0));
    }
  }
  FillImage(plain, 3, 3, 6, 6, qRgb(220, 0, 0));
  Save(plain, Path("Disc.png"));
  Save(twin, Path("Disc@2x.png"));
  const Ref<Picture> disc = Picture::Open(Path("Disc.png"));
  ASSERT_TRUE(disc);
  disc->SetTransparent(1);

  const Ref<Picture> field = SolidPicture(12, 12, kBlack);
  field->Graphics()->DrawPicture(disc, 0, 0);
  EXPECT_EQ(PixelOf(field, 0, 0), kBlack);
  EXPECT_EQ(PixelOf(field, 5, 5), kRed);
  EXPECT_EQ(PixelOf(disc, 0, 0), kWhite);
  const Ref<Picture> dense = DensePixels(*field);
  if (!dense) return;
  for (int y = 0; y < dense->Height(); ++y) {
    for (int x = 0; x < dense->Width(); ++x) {
      const Color c = PixelOf(dense, x, y);
      ASSERT_TRUE(c.Green() == 0 && c.Blue() == 0) << "white shows at " << x << "," << y;
    }
  }
  EXPECT_EQ(PixelOf(dense, dense->Width() / 2, dense->Height() / 2), kRed);
}

// A picture made see-through and opaque again, and drawn into in between, shows and reads what it
// should each time, whether its white is see-through in its own pixels or in a copy (a file that
// has see-through pixels of its own).
TEST_F(TwinFiles, TransparencyComesAndGoesAroundDrawingAndReading) {
  QImage with_alpha = Solid(4, 4, qRgb(255, 255, 255));
  FillImage(with_alpha, 0, 0, 1, 4, qRgba(0, 0, 0, 0));
  QImage twin_with_alpha = Solid(8, 8, qRgb(255, 255, 255));
  FillImage(twin_with_alpha, 0, 0, 2, 8, qRgba(0, 0, 0, 0));
  Save(with_alpha, Path("Alpha.png"));
  Save(twin_with_alpha, Path("Alpha@2x.png"));
  Save(Solid(4, 4, qRgb(255, 255, 255)), Path("White.png"));
  Save(Solid(8, 8, qRgb(255, 255, 255)), Path("White@2x.png"));

  for (const char* file : {"White.png", "Alpha.png"}) {
    SCOPED_TRACE(file);
    const Ref<Picture> picture = Picture::Open(Path(file));
    ASSERT_TRUE(picture);
    // Shows what lies beneath (red) where it is see-through, white where it is not, blue where
    // it was drawn on.
    auto shown_at = [&](int x) {
      const Ref<Picture> under = SolidPicture(4, 4, kRed);
      under->Graphics()->DrawPicture(picture, 0, 0);
      if (const Ref<Picture> dense = DensePixels(*under)) {
        const int middle = static_cast<int>((x + 0.5) * test::ScreenRatio());
        EXPECT_EQ(PixelOf(dense, middle, 1), PixelOf(under, x, 0)) << "dense at " << x;
      }
      return PixelOf(under, x, 0);
    };
    const bool own_see_through = std::string(file) == "Alpha.png";
    // Its own see-through column shows what lies beneath at every transparency.
    if (own_see_through) {
      EXPECT_EQ(shown_at(0), kRed);
    }
    EXPECT_EQ(shown_at(2), kWhite);
    picture->SetTransparent(1);
    EXPECT_EQ(shown_at(2), kRed);
    EXPECT_EQ(PixelOf(picture, 2, 0), kWhite);
    Fill(picture, 3, 0, 1, 4, kBlue);
    EXPECT_EQ(PixelOf(picture, 2, 0), kWhite);
    EXPECT_EQ(shown_at(2), kRed);
    EXPECT_EQ(shown_at(3), kBlue);
    picture->SetTransparent(0);
    EXPECT_EQ(shown_at(2), kWhite);
    EXPECT_EQ(shown_at(3), kBlue);
    if (own_see_through) {
      EXPECT_EQ(shown_at(0), kRed);
    }
  }
}

// A mask is read at one pixel per logical pixel: what a press hits does not depend on the screen.
TEST_F(TwinFiles, AOneBitCopyFollowsThePlainPixels) {
  const Ref<Picture> strip = Picture::Open(Path("Strip.png"));
  ASSERT_TRUE(strip);
  const Ref<Picture> mask = Picture::Create(8, 4, 1);
  mask->Graphics()->SetUseOldRenderer(true);
  mask->Graphics()->DrawPicture(strip, 0, 0);
  // Red and green both come out darker than the middle grey: black.
  EXPECT_TRUE(FilledWith(mask, 0, 0, 8, 4, test::kBlack));
  EXPECT_FALSE(DensePixels(*mask));
}

}  // namespace
}  // namespace mawarin
