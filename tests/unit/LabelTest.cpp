/*
 * Shows a Label in a white window, grabs the window's pixels and counts or inspects the non-white
 * ones. This checks where the text lands, its colour, that replacing the text leaves no trace, and
 * that markup is drawn as plain characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/widgets/Label.h"
#include "platform/windows/WindowsSeams.h"
#include "platform/windows/Window.h"
#include "tests/support/Pictures.h"

namespace mawarin {
namespace {

using test::PixelOf;

constexpr Color kWhite = RGB(255, 255, 255);

// How many pixels of the rectangle are not the window's white.
int Inked(const Ref<Picture>& shown, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  int inked = 0;
  for (std::int32_t j = y; j < y + height; ++j) {
    for (std::int32_t i = x; i < x + width; ++i) inked += PixelOf(shown, i, j) == kWhite ? 0 : 1;
  }
  return inked;
}

class LabelTest : public testing::Test {
 protected:
  // The white background makes any non-white pixel label ink. The bounds put the label at x 10 to
  // 69 and y 10 to 25, which are the rectangles measured below.
  void SetUp() override {
    window_->SetBackColor(kWhite);
    window_->SetHasBackColor(true);
    window_->AddControl(label_, "Label");
    label_->SetBounds(10, 10, 60, 16);
    label_->SetTextSize(12);
    window_->Show();
  }
  void TearDown() override { window_->Close(); }

  Ref<Window> window_ = New<Window>(120, 40, "label");
  Ref<Label> label_ = New<Label>();
};

TEST_F(LabelTest, DrawsItsTextInItsColourOnTheWindowsBackgroundWithinItsBounds) {
  label_->SetTextColor(RGB(200, 0, 0));
  label_->SetText("まわりん まわりん まわりん");  // longer than the label
  const Ref<Picture> shown = seams::GrabWindow(*window_);
  EXPECT_GT(Inked(shown, 10, 10, 60, 16), 40);
  EXPECT_EQ(Inked(shown, 70, 0, 50, 40), 0);  // cut off at the right edge
  // Rows 26 to 39 lie below the label, so the long text must not spill into them.
  EXPECT_EQ(Inked(shown, 0, 26, 120, 14), 0);
  bool reddish = false;
  for (std::int32_t x = 10; x < 70 && !reddish; ++x) {
    for (std::int32_t y = 10; y < 26 && !reddish; ++y) {
      const Color c = PixelOf(shown, x, y);
      reddish = c.Red() > 150 && c.Green() < 100 && c.Blue() < 100;
    }
  }
  EXPECT_TRUE(reddish);
}

TEST_F(LabelTest, ShowsANewTextInPlaceOfTheOld) {
  label_->SetText("まわりん");
  const int before = Inked(seams::GrabWindow(*window_), 10, 10, 60, 16);
  label_->SetText("");
  // Setting empty text must erase the earlier glyphs, and setting the same text again must ink
  // exactly as many pixels as before.
  EXPECT_EQ(Inked(seams::GrabWindow(*window_), 10, 10, 60, 16), 0);
  label_->SetText("まわりん");
  EXPECT_EQ(Inked(seams::GrabWindow(*window_), 10, 10, 60, 16), before);
}

TEST_F(LabelTest, MarkupIsShownAsItStands) {
  label_->SetText("<b>A</b>");
  const int markup = Inked(seams::GrabWindow(*window_), 10, 10, 60, 16);
  label_->SetText("A");
  // The tags are drawn as characters, so the markup inks more than twice the pixels of the lone A.
  EXPECT_GT(markup, 2 * Inked(seams::GrabWindow(*window_), 10, 10, 60, 16));
}

}  // namespace
}  // namespace mawarin
