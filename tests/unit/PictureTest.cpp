/*
 * Checks the picture and colour basics: how Color clamps and measures brightness, what
 * Picture::Create accepts, and how Graphics fills, reads and draws pictures. The drawing checks
 * cover scaling, drawing a picture into itself, depth-one targets and white transparency, and the
 * last test loads PNG files. Pictures come from Picture::Create or the SolidPicture and Fill
 * helpers, and are read back one pixel or one row at a time through PixelOf and Row.
 */
#include <gtest/gtest.h>

#include "harness/TempFolder.h"
#include "platform/base/Color.h"
#include "platform/base/Exceptions.h"
#include "platform/pictures/Graphics.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/PicturesSeams.h"
#include "tests/support/Pictures.h"

namespace mawarin {
namespace {

using test::FilledWith;
using test::kBlack;
using test::kWhite;
using test::PixelOf;
using test::SolidPicture;

constexpr Color kRed = RGB(255, 0, 0);
constexpr Color kGreen = RGB(0, 255, 0);
constexpr Color kBlue = RGB(0, 0, 255);

// For RGB(10, 200, 51) the largest component is 200, so Value is 200 / 255.
TEST(Color, ValueIsTheLargestComponentOverFullIntensity) {
  EXPECT_DOUBLE_EQ(RGB(0, 0, 0).Value(), 0.0);
  EXPECT_DOUBLE_EQ(RGB(255, 255, 255).Value(), 1.0);
  EXPECT_DOUBLE_EQ(RGB(10, 200, 51).Value(), 200 / 255.0);
  EXPECT_DOUBLE_EQ(RGB(127, 0, 0).Value(), 127 / 255.0);
  // Components outside the range clamp rather than wrap: -4 becomes 0 and 300 becomes 255.
  EXPECT_EQ(RGB(-4, 300, 7), RGB(0, 255, 7));  // components are taken into 0 to 255
}

TEST(Picture, CreateMakesWhitePicturesOfTheFiveDepthsOnly) {
  for (std::int32_t depth : {1, 8, 16, 24, 32}) {
    // Each accepted depth gives a picture that starts all white, whatever its bit count.
    Ref<Picture> p = Picture::Create(3, 2, depth);
    ASSERT_TRUE(p) << "depth " << depth;
    EXPECT_EQ(p->Width(), 3);
    EXPECT_EQ(p->Height(), 2);
    EXPECT_EQ(p->Depth(), depth);
    EXPECT_TRUE(FilledWith(p, 0, 0, 3, 2, kWhite)) << "depth " << depth;
  }
  // Any other depth, including 0 and negative ones, gives an empty reference rather than throwing.
  for (std::int32_t depth : {0, 2, 4, 15, 64, -1}) EXPECT_FALSE(Picture::Create(3, 2, depth)) << "depth " << depth;
}

TEST(Picture, CreateFailsForEmptyOrOversizedPictures) {
  // A zero or negative side fails with an empty reference.
  EXPECT_FALSE(Picture::Create(0, 5, 32));
  EXPECT_FALSE(Picture::Create(5, -1, 32));
  EXPECT_FALSE(Picture::Create(100000, 100000, 32));  // refused, not a failed allocation
}

TEST(Picture, GraphicsIsTheSameContextAtEveryCall) {
  Ref<Picture> p = Picture::Create(2, 2, 32);
  // Each call returns the one context of the picture, so settings made through it, such as the
  // fore colour, hold for later calls.
  EXPECT_EQ(p->Graphics(), p->Graphics());
}

TEST(Graphics, FillRectUsesTheForeColorAndStaysInsideThePicture) {
  Ref<Picture> p = Picture::Create(4, 4, 32);
  const Ref<Graphics> g = p->Graphics();
  g->SetForeColor(kRed);
  // The 10 x 2 rectangle at 1,1 runs past the 4-wide picture and is cut at its edge, leaving
  // columns 1 to 3 of rows 1 and 2 red and the rest white.
  g->FillRect(1, 1, 10, 2);
  EXPECT_EQ(g->ForeColor(), kRed);
  EXPECT_TRUE(FilledWith(p, 1, 1, 3, 2, kRed));
  EXPECT_EQ(PixelOf(p, 0, 1), kWhite);
  EXPECT_EQ(PixelOf(p, 1, 3), kWhite);
}

TEST(Graphics, PixelOutsideThePictureIsWhite) {
  Ref<Picture> p = SolidPicture(2, 2, kBlack);
  EXPECT_EQ(PixelOf(p, 1, 1), kBlack);
  // Reads outside the picture give white on every side rather than failing.
  for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 2}}) EXPECT_EQ(PixelOf(p, x, y), kWhite) << x << "," << y;
}

TEST(Graphics, DrawsAWholePictureAtAPointAtItsOwnSize) {
  Ref<Picture> source = SolidPicture(2, 3, kBlue);
  Ref<Picture> target = Picture::Create(6, 6, 32);
  // With no size given, the 2 x 3 source lands at its own size at 3,2, covering columns 3 and 4
  // and rows 2 to 4.
  target->Graphics()->DrawPicture(source, 3, 2);
  EXPECT_TRUE(FilledWith(target, 3, 2, 2, 3, kBlue));
  EXPECT_EQ(PixelOf(target, 2, 2), kWhite);
  EXPECT_EQ(PixelOf(target, 5, 2), kWhite);
  EXPECT_EQ(PixelOf(target, 3, 5), kWhite);
}

TEST(Graphics, DrawsASourceRectangleIntoADestinationRectangle) {
  // Columns: red, green, blue.
  Ref<Picture> source = Picture::Create(3, 1, 32);
  test::Fill(source, 0, 0, 1, 1, kRed);
  test::Fill(source, 1, 0, 1, 1, kGreen);
  test::Fill(source, 2, 0, 1, 1, kBlue);

  Ref<Picture> target = Picture::Create(8, 2, 32);
  const Ref<Graphics> g = target->Graphics();
  g->SetUseOldRenderer(true);
  // Arguments are the destination rectangle, then the source rectangle: here destination 0,0 of 1
  // x 1 takes source 1,0 of 1 x 1.
  g->DrawPicture(source, 0, 0, 1, 1, 1, 0, 1, 1);  // the green pixel alone, 1:1
  g->DrawPicture(source, 2, 0, 4, 2, 1, 0, 2, 1);  // green and blue, twice as large
  // Row 0 from x 0 holds the 1:1 green, an untouched white at x 1, two greens and two blues from
  // the doubled draw, then white at x 6.
  EXPECT_EQ(test::Row(target, 0, 0, 7), (std::vector<Color>{kGreen, kWhite, kGreen, kGreen, kBlue, kBlue, kWhite}));
  EXPECT_EQ(test::Row(target, 2, 1, 4), (std::vector<Color>{kGreen, kGreen, kBlue, kBlue}));
}

TEST(Graphics, DrawingAnEmptyPictureIsACallThroughAnEmptyReference) {
  Ref<Picture> target = Picture::Create(2, 2, 32);
  // Both overloads throw NilObjectException for an empty source.
  EXPECT_THROW(target->Graphics()->DrawPicture(Ref<Picture>(), 0, 0), NilObjectException);
  EXPECT_THROW(target->Graphics()->DrawPicture(Ref<Picture>(), 0, 0, 1, 1, 0, 0, 1, 1), NilObjectException);
}

TEST(Graphics, AContextKeptBeyondItsPictureThrowsInsteadOfDrawingIntoFreedMemory) {
  Ref<Graphics> g;
  {
    Ref<Picture> p = Picture::Create(2, 2, 32);
    // Leaving the scope drops the only reference to the picture, so g outlives it; both the fill
    // and the pixel read below then throw.
    g = p->Graphics();
  }
  EXPECT_THROW(g->FillRect(0, 0, 1, 1), NilObjectException);
  EXPECT_THROW(g->Pixel(0, 0), NilObjectException);
}

TEST(Graphics, DrawingAPictureIntoItselfReadsThePixelsFromBeforeTheDraw) {
  Ref<Picture> p = Picture::Create(4, 1, 32);
  test::Fill(p, 0, 0, 1, 1, kRed);
  test::Fill(p, 1, 0, 1, 1, kGreen);
  // If reading followed writing, red would spread along the whole row; the expected red, red,
  // green, white shows the source was read as it was before the draw.
  p->Graphics()->DrawPicture(p, 1, 0, 3, 1, 0, 0, 3, 1);  // shift right by one
  EXPECT_EQ(test::Row(p, 0, 0, 4), (std::vector<Color>{kRed, kRed, kGreen, kWhite}));
}

TEST(Graphics, DrawingIntoADepthOnePictureLeavesOnlyBlackAndWhite) {
  struct Case {
    Color drawn;
    Color kept;
  };
  // Depth-one targets keep black or white by how bright a colour looks, not by Value: full blue
  // still turns black, and grey 100 turns black while grey 200 turns white.
  const Case cases[] = {
      {kBlack, kBlack},           {kWhite, kWhite},
      {RGB(128, 0, 0), kBlack},   {RGB(0, 0, 255), kBlack},  // dark for the eye
      {RGB(255, 255, 0), kWhite}, {RGB(200, 200, 200), kWhite},
      {RGB(100, 100, 100), kBlack},
  };
  for (const Case& c : cases) {
    Ref<Picture> mask = Picture::Create(2, 2, 1);
    mask->Graphics()->DrawPicture(SolidPicture(2, 2, c.drawn), 0, 0);
    EXPECT_TRUE(FilledWith(mask, 0, 0, 2, 2, c.kept)) << "drawn " << testing::PrintToString(c.drawn);
    // Filling with the colour directly must give the same black or white as drawing a picture of
    // it.
    test::Fill(mask, 0, 0, 1, 1, c.drawn);
    EXPECT_EQ(PixelOf(mask, 0, 0), c.kept) << "filled " << testing::PrintToString(c.drawn);
  }
}

TEST(Picture, TransparentMakesOnlyPureWhiteSeeThrough) {
  Ref<Picture> over = Picture::Create(3, 1, 32);
  test::Fill(over, 1, 0, 1, 1, kBlue);
  test::Fill(over, 2, 0, 1, 1, RGB(254, 255, 255));
  // Transparent 1 makes pure white pixels see-through, while RGB(254, 255, 255), one step off
  // white, stays opaque.
  over->SetTransparent(1);
  EXPECT_EQ(over->Transparent(), 1);

  Ref<Picture> under = SolidPicture(3, 1, kRed);
  under->Graphics()->DrawPicture(over, 0, 0);
  EXPECT_EQ(test::Row(under, 0, 0, 3), (std::vector<Color>{kRed, kBlue, RGB(254, 255, 255)}));

  // With transparency off, the white first pixel is drawn as white over red.
  over->SetTransparent(0);
  under->Graphics()->DrawPicture(over, 0, 0);
  EXPECT_EQ(PixelOf(under, 0, 0), kWhite);
}

TEST(Picture, TransparentFollowsPixelsChangedAfterItWasSet) {
  // The see-through form is kept between draws; it must not outlive a change of the pixels.
  Ref<Picture> over = SolidPicture(2, 1, kWhite);
  over->SetTransparent(1);
  Ref<Picture> under = SolidPicture(2, 1, kRed);
  under->Graphics()->DrawPicture(over, 0, 0);
  EXPECT_EQ(PixelOf(under, 0, 0), kRed);

  // A change to the pixels made after SetTransparent must show in the next draw: the new green
  // pixel covers red, while the still-white second pixel lets red through.
  test::Fill(over, 0, 0, 1, 1, kGreen);
  under->Graphics()->DrawPicture(over, 0, 0);
  EXPECT_EQ(test::Row(under, 0, 0, 2), (std::vector<Color>{kGreen, kRed}));
}

TEST(Picture, OpenReadsAPngAndFailsQuietlyOtherwise) {
  harness::TempFolder folder;
  Ref<Picture> drawn = SolidPicture(5, 4, kGreen);
  test::Fill(drawn, 4, 3, 1, 1, kBlue);
  // The PNG is written through the seam, so the test does not depend on a stored file.
  ASSERT_TRUE(seams::SavePicture(*drawn, folder.File("p.png")));

  Ref<Picture> loaded = Picture::Open(folder.File("p.png"));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Width(), 5);
  EXPECT_EQ(loaded->Height(), 4);
  EXPECT_EQ(PixelOf(loaded, 0, 0), kGreen);
  EXPECT_EQ(PixelOf(loaded, 4, 3), kBlue);
  // A loaded picture starts with transparency off.
  EXPECT_EQ(loaded->Transparent(), 0);

  // A missing file, a file that is not a valid PNG, and a folder path each give an empty
  // reference.
  EXPECT_FALSE(Picture::Open(folder.File("missing.png")));
  EXPECT_FALSE(Picture::Open(folder.Write("broken.png", "\x89PNG\r\n\x1a\nnot really")));
  EXPECT_FALSE(Picture::Open(folder.Path().string()));
}

}  // namespace
}  // namespace mawarin
