#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdint>
#include <string>

#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/TestSeams.h"
#include "tests/hidpi/ScreenRatio.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempFolder.h"

namespace mawarin {
namespace {

using testing::AllOf;
using testing::DensePixels;
using testing::Fill;
using testing::kWhite;
using testing::PixelOf;
using testing::SolidPicture;

constexpr Color kRed = RGB(220, 0, 0);
constexpr Color kGreen = RGB(0, 200, 0);
constexpr Color kBlue = RGB(0, 0, 220);
constexpr Color kYellow = RGB(230, 230, 0);

// A strip of two 4 × 4 frames saved as a picture file with a twin of twice the pixels, whose
// frames have other colours, so that a pixel tells which density it came from: plain frames red
// and green, dense frames blue and yellow.
class TwinFiles : public ::testing::Test {
 protected:
  TwinFiles() {
    Ref<Picture> plain = SolidPicture(8, 4, kRed);
    Fill(plain, 4, 0, 4, 4, kGreen);
    Ref<Picture> dense = SolidPicture(16, 8, kBlue);
    Fill(dense, 8, 0, 8, 8, kYellow);
    EXPECT_TRUE(testing::SavePicture(*plain, Path("Strip.png")));
    EXPECT_TRUE(testing::SavePicture(*dense, Path("Strip@2x.png")));
    EXPECT_TRUE(testing::SavePicture(*plain, Path("Odd.png")));
    EXPECT_TRUE(testing::SavePicture(*SolidPicture(24, 12, kBlue), Path("Odd@2x.png")));
  }
  std::string Path(const std::string& name) const { return folder_.File(name); }

 private:
  testing::TempFolder folder_;
};

TEST(DensePictures, AreMadeAtTheScreensDensityExceptMasks) {
  for (const std::int32_t depth : {8, 16, 24, 32}) {
    const Ref<Picture> picture = Picture::Create(10, 6, depth);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 10);
    EXPECT_EQ(picture->Height(), 6);
    const Ref<Picture> dense = DensePixels(*picture);
    if (testing::ScreenIsDense()) {
      ASSERT_TRUE(dense) << "depth " << depth;
      EXPECT_EQ(dense->Width(), 20);
      EXPECT_EQ(dense->Height(), 12);
      EXPECT_TRUE(AllOf(dense, 0, 0, 20, 12, kWhite));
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
  EXPECT_TRUE(AllOf(target, 3, 5, 4, 4, kGreen));
  EXPECT_TRUE(AllOf(target, 12, 1, 2, 3, kRed));
  EXPECT_EQ(PixelOf(target, 2, 5), kWhite);
  EXPECT_EQ(PixelOf(target, 7, 9), kWhite);

  const Ref<Picture> dense = DensePixels(*target);
  if (!testing::ScreenIsDense()) {
    EXPECT_FALSE(dense);
    return;
  }
  ASSERT_TRUE(dense);
  EXPECT_TRUE(AllOf(dense, 6, 10, 8, 8, kYellow));
  EXPECT_TRUE(AllOf(dense, 24, 2, 4, 6, kRed));
  EXPECT_EQ(PixelOf(dense, 5, 10), kWhite);
  EXPECT_EQ(PixelOf(dense, 14, 17), kWhite);
  EXPECT_EQ(PixelOf(dense, 6, 9), kWhite);
}

TEST_F(TwinFiles, ATwinOfAnotherSizeIsIgnoredAndThePlainPixelsAreDoubled) {
  const Ref<Picture> odd = Picture::Open(Path("Odd.png"));
  ASSERT_TRUE(odd);
  EXPECT_FALSE(DensePixels(*odd));
  const Ref<Picture> target = Picture::Create(8, 4, 32);
  target->Graphics()->DrawPicture(odd, 0, 0);
  if (const Ref<Picture> dense = DensePixels(*target)) {
    EXPECT_TRUE(AllOf(dense, 0, 0, 8, 8, kRed));
    EXPECT_TRUE(AllOf(dense, 8, 0, 8, 8, kGreen));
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
  if (const Ref<Picture> dense = DensePixels(*target)) {
    EXPECT_TRUE(AllOf(dense, 0, 0, 8, 2, kRed));
    EXPECT_TRUE(AllOf(dense, 2, 2, 4, 4, kBlue));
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
  EXPECT_TRUE(AllOf(mask, 0, 0, 8, 4, testing::kBlack));
  EXPECT_FALSE(DensePixels(*mask));
}

}  // namespace
}  // namespace mawarin
