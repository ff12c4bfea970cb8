/*
 * Tests TabPanel, whose captions come from one carriage-return separated text and which shows only
 * the controls placed on the selected page. SetUp puts three same-sized canvases of different
 * colours on pages 1 to 3 at one spot. Shown reads one pixel of the window at that spot, so its
 * colour tells which page's control is visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/widgets/Canvas.h"
#include "platform/widgets/TabPanel.h"
#include "platform/widgets/WidgetsSeams.h"
#include "platform/windows/WindowsSeams.h"
#include "platform/windows/Window.h"
#include "tests/support/Pictures.h"

namespace mawarin {
namespace {

using test::PixelOf;

// One colour per page, indexed by page number minus 1.
constexpr Color kPageColors[] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 220)};

// A panel of three pages, each holding a canvas of its own colour at the same place, and a
// canvas on the window beside them.
class TabPanelTest : public testing::Test {
 protected:
  void SetUp() override {
    // The panel is added to the window before the canvases, so the canvases added later lie above
    // it.
    window_->AddControl(panel_, "Tabs");
    panel_->SetBounds(0, 0, 200, 120);
    panel_->SetTextSize(9);
    panel_->SetCaptions("一\rTwo & more\r三");
    for (std::int32_t page = 1; page <= 3; ++page) {
      Ref<Canvas> c = Solid(kPageColors[page - 1]);
      window_->AddControl(c, "Page" + std::to_string(page));
      panel_->PlaceOnPage(c, page);
      pages_.push_back(c);
    }
    window_->Show();
  }
  void TearDown() override { window_->Close(); }

  // Every canvas covers (20,40) to (50,70). The pixel at (35,55) falls inside all of them, so only
  // the visible one decides its colour.
  static Ref<Canvas> Solid(Color color) {
    Ref<Canvas> c = New<Canvas>();
    c->SetBounds(20, 40, 30, 30);
    c->SetBackdrop(test::SolidPicture(30, 30, color));
    return c;
  }

  Color Shown() const { return PixelOf(seams::GrabWindow(*window_), 35, 55); }

  Ref<Window> window_ = New<Window>(220, 130, "tabs");
  Ref<TabPanel> panel_ = New<TabPanel>();
  std::vector<Ref<Canvas>> pages_;
};

TEST_F(TabPanelTest, CaptionsComeFromOneTextSeparatedByCarriageReturns) {
  EXPECT_EQ(panel_->PageCount(), 3);
  EXPECT_EQ(panel_->Caption(1), "一");
  EXPECT_EQ(panel_->Caption(2), "Two & more");
  EXPECT_EQ(panel_->Caption(3), "三");
  // Pages are numbered from 1. Page 0 and a page past the count give an empty caption.
  EXPECT_EQ(panel_->Caption(0), "");
  EXPECT_EQ(panel_->Caption(4), "");
}

TEST_F(TabPanelTest, ShowsOnlyTheControlsOfTheSelectedPageStartingWithTheFirst) {
  // Page 1 is selected and shown before any click.
  EXPECT_EQ(panel_->SelectedPage(), 1);
  EXPECT_EQ(Shown(), kPageColors[0]);
  for (std::int32_t page : {3, 2, 1, 3}) {
    seams::ClickTab(*panel_, page);
    EXPECT_EQ(panel_->SelectedPage(), page);
    EXPECT_EQ(Shown(), kPageColors[page - 1]) << "page " << page;
  }
  // Selecting from code switches the shown canvas just as a click does.
  panel_->SelectPage(2);
  EXPECT_EQ(Shown(), kPageColors[1]);
}

TEST_F(TabPanelTest, APageThatDoesNotExistIsNotSelected) {
  seams::ClickTab(*panel_, 2);
  // Page 0, a page past the count, and a negative page are all ignored, so the page selected by
  // the click stays.
  for (std::int32_t page : {0, 4, -1}) panel_->SelectPage(page);
  EXPECT_EQ(panel_->SelectedPage(), 2);
  EXPECT_EQ(Shown(), kPageColors[1]);
}

TEST_F(TabPanelTest, AControlTakenOffThePagesShowsWhateverPageIsSelected) {
  const Ref<Canvas> third = pages_[2];
  // Page 0 takes the canvas off every page, so it no longer hides or shows with page changes.
  panel_->PlaceOnPage(third, 0);
  EXPECT_EQ(panel_->PageOf(*third), 0);
  for (std::int32_t page : {1, 2, 3}) {
    seams::ClickTab(*panel_, page);
    EXPECT_EQ(Shown(), kPageColors[2]) << "page " << page;  // added last: on top
  }
}

}  // namespace
}  // namespace mawarin
