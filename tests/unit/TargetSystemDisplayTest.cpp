/*
 * Tests that a TargetSystemDisplay control built on the TargetSystemPict resource paints the 16 x
 * 8 tile found at rows 32 to 39 of its picture, pixel for pixel, at the control's top-left corner
 * and paints nothing else. Each fixture test points the resources folder at a fresh temporary
 * folder and forgets loaded resources. When the test needs the file, it saves the badge picture
 * there. It then places the control at (10, 5) in a 60 x 40 window and grabs the window's pixels.
 * The last test calls TargetSystemPict directly: a missing file gives an empty reference and is
 * looked for again on the next call, while a loaded picture is kept until loaded resources are
 * forgotten.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/Resources.h"
#include "harness/TempFolder.h"
#include "kit/TargetSystemDisplay.h"
#include "platform/base/BaseSeams.h"
#include "platform/files/FilesSeams.h"
#include "platform/pictures/PicturesSeams.h"
#include "platform/windows/WindowsSeams.h"
#include "platform/windows/Window.h"
#include "tests/support/LoadedResources.h"
#include "tests/support/Pictures.h"

namespace mawarin {
namespace {

using test::PixelOf;

// Every pixel of the tile (columns 0 to 15, rows 32 to 39) has a colour of its own; the rest
// of the picture is black.
Color TileColor(std::int32_t x, std::int32_t y) { return RGB(8 + 15 * x, 100 + 20 * y, 77); }

// The picture is 24 x 48 and black, with each tile pixel filled singly. For example, picture pixel
// (3, 34) gets TileColor(3, 2) = RGB(53, 140, 77), so a tile shifted or scaled by even one pixel
// fails ShowsTile.
Ref<Picture> BadgePicture() {
  Ref<Picture> p = test::SolidPicture(24, 48, test::kBlack);
  for (std::int32_t y = 0; y < 8; ++y) {
    for (std::int32_t x = 0; x < 16; ++x) test::Fill(p, x, 32 + y, 1, 1, TileColor(x, y));
  }
  return p;
}

class TargetSystemDisplayTest : public testing::Test {
 protected:
  void SetUp() override {
    // A loaded picture stays kept across calls, so it is forgotten on both sides of each test;
    // otherwise one test's picture would still answer in the next test, even without its file.
    test::ForgetLoadedResources();
    seams::SetResourcesFolder(folder_.Path().string());
  }
  void TearDown() override {
    // The window is closed before the real resources folder comes back.
    window_->Close();
    test::ForgetLoadedResources();
    seams::UseRealResourcesFolder();
  }

  void SavePicture() { ASSERT_TRUE(seams::SavePicture(*BadgePicture(), folder_.File("TargetSystemPict.png"))); }

  Ref<TargetSystemDisplay> Place(std::int32_t width, std::int32_t height) {
    Ref<TargetSystemDisplay> badge = New<TargetSystemDisplay>(TargetSystemPict);
    // The control sits at (10, 5), which is why ShowsTile reads the screen at 10 + x, 5 + y.
    badge->SetBounds(10, 5, width, height);
    window_->AddControl(badge, "TheTargetSystemDisplay");
    window_->Show();
    return badge;
  }

  // Whether the screen shows the tile at the badge's place, pixel for pixel.
  static bool ShowsTile(const Ref<Picture>& screen) {
    for (std::int32_t y = 0; y < 8; ++y) {
      for (std::int32_t x = 0; x < 16; ++x) {
        if (!(PixelOf(screen, 10 + x, 5 + y) == TileColor(x, y))) return false;
      }
    }
    return true;
  }

  harness::TempFolder folder_;
  Ref<Window> window_ = New<Window>(60, 40, "About");
};

TEST_F(TargetSystemDisplayTest, ShowsTheTileOfThePicture1To1) {
  SavePicture();
  Place(16, 8);
  EXPECT_TRUE(ShowsTile(seams::GrabWindow(*window_)));
}

TEST_F(TargetSystemDisplayTest, InALargerControlOnlyTheTopLeftTileIsPainted) {
  SavePicture();
  Place(30, 20);
  Ref<Picture> screen = seams::GrabWindow(*window_);
  EXPECT_TRUE(ShowsTile(screen));
  // Pixel (59, 39) is the window's bottom-right corner, which lies beyond every bound the control
  // can be given here.
  const Color background = PixelOf(screen, 59, 39);  // outside every control
  // A 30 x 20 control at (10, 5) covers columns 10 to 39 and rows 5 to 24. The tile takes columns
  // 10 to 25, so columns 26 to 39 (14 wide, 20 high) must show the background.
  EXPECT_TRUE(test::FilledWith(screen, 26, 5, 14, 20, background));
  // Rows 13 to 24 lie below the 8 tile rows at 5 to 12, across the control's full 30 columns.
  EXPECT_TRUE(test::FilledWith(screen, 10, 13, 30, 12, background));
}

TEST_F(TargetSystemDisplayTest, LaterPaintsUseTheKeptPictureWithoutTheFile) {
  SavePicture();
  Place(16, 8);
  EXPECT_TRUE(ShowsTile(seams::GrabWindow(*window_)));
  // The file goes only after the first paint, so the second paint can show the tile only from the
  // picture kept at that first load.
  std::filesystem::remove(folder_.File("TargetSystemPict.png"));
  EXPECT_TRUE(ShowsTile(seams::GrabWindow(*window_)));
}

// No picture is saved, so the paint fails. The failure is counted as a reported exception instead
// of escaping GrabWindow, and the grabbed screen lacks the tile.
TEST_F(TargetSystemDisplayTest, WithoutThePictureThePaintFailsAsACallThroughAnEmptyReference) {
  Place(16, 8);
  const int reported = seams::ReportedExceptionCount();
  Ref<Picture> screen = seams::GrabWindow(*window_);
  EXPECT_GT(seams::ReportedExceptionCount(), reported);
  EXPECT_FALSE(ShowsTile(screen));
}

TEST(TargetSystemPict, IsLookedForAgainUntilItLoadsThenKept) {
  harness::TempFolder folder;
  test::ForgetLoadedResources();
  seams::SetResourcesFolder(folder.Path().string());
  // The folder is empty, so the call gives an empty reference.
  EXPECT_FALSE(TargetSystemPict());

  ASSERT_TRUE(seams::SavePicture(*BadgePicture(), folder.File("TargetSystemPict.png")));
  Ref<Picture> loaded = TargetSystemPict();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Height(), 48);
  EXPECT_EQ(loaded->Transparent(), 0);
  // Repeated calls return the very reference that was loaded, not a fresh load.
  EXPECT_EQ(TargetSystemPict(), loaded);

  seams::SetResourcesFolder("");  // no resources folder: the kept picture still answers
  EXPECT_EQ(TargetSystemPict(), loaded);

  test::ForgetLoadedResources();
  // With the kept picture forgotten and the resources folder still empty, the lookup finds
  // nothing.
  EXPECT_FALSE(TargetSystemPict());
  seams::UseRealResourcesFolder();
}

}  // namespace
}  // namespace mawarin
