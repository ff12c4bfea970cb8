/*
 * Tests the left panel's scorecard of stops, driven through the fixture's panel_l_ probe: it opens
 * blank, and each line shows turns, error and points right-aligned at fixed places. Lines past the
 * tenth are counted but not drawn, a reset wipes every line, and a panel without an offscreen
 * picture only counts. Each line needs StartLine, which advances ItsTurnCount and lights its
 * marker, before DisplayLine draws the figures and clears the marker. The figures are read back
 * from OffscreenPicture as text and pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GamePanelL.h"
#include "tests/support/GameViews.h"

namespace mawarin {
namespace {

using test::kLineColour;
using test::kPanelLColour;

class GamePanelLTest : public test::GameViewsTest {
 protected:
  // Joins the rows of the whole 80-by-192 picture into one vector, so that two states of the panel
  // can be compared pixel for pixel.
  std::vector<Color> Pixels() const {
    std::vector<Color> all;
    for (std::int32_t y = 0; y < 192; ++y) {
      const std::vector<Color> row = test::Row(panel_l_->OffscreenPicture, 0, y, 80);
      all.insert(all.end(), row.begin(), row.end());
    }
    return all;
  }
  // True only while every pixel of the 80-by-192 area still holds the panel colour.
  bool Blank() const { return test::FilledWith(panel_l_->OffscreenPicture, 0, 0, 80, 192, kPanelLColour); }
};

TEST_F(GamePanelLTest, OpensBlankAndShowsEachStopsTurnsErrorAndPointsRightAlignedOnItsLine) {
  EXPECT_TRUE(Blank());
  struct Case {
    std::int32_t turns;
    std::int32_t error;
    const char* shown_turns;
    const char* shown_error;
    const char* shown_points;
  };
  // Consecutive lines: equal figures are drawn again in full, and each line starts clean.
  const Case cases[] = {{0, 0, "0", "0", "10"},  {3, 1, "3", "1", "1"},   {12, 9, "12", "9", "0"},
                        {3, 1, "3", "1", "1"},   {3, 1, "3", "1", "1"},   {150, 20, "99", "16", "0"},
                        {99, 16, "99", "16", "0"}, {0, 1, "0", "1", "7"}, {1, 0, "1", "0", "8"},
                        {2, 2, "2", "2", "0"}};
  // The points in the cases are 10 less twice the turns and thrice the error, never below 0: {3,1}
  // gives 10-6-3=1, and {2,2} gives 10-4-6=0. Turns of 150 show as 99 and an error of 20 shows as
  // 16.
  std::int32_t line = 0;
  for (const Case& c : cases) {
    ++line;
    SCOPED_TRACE("line " + std::to_string(line));
    panel_l_->StartLine();
    // The marker of a line is on only between its StartLine and its DisplayLine.
    EXPECT_TRUE(panel_l_->MarkerOn(line));
    panel_l_->DisplayLine(c.turns, c.error);
    EXPECT_FALSE(panel_l_->MarkerOn(line));
    const test::ProbePanelL::Line shown = panel_l_->ReadLine(line);
    EXPECT_EQ(shown.turns.text, c.shown_turns);
    EXPECT_EQ(shown.error.text, c.shown_error);
    EXPECT_EQ(shown.points.text, c.shown_points);
    // Right edges are fixed from x 12 for every width of figure: turns at 27, error at 44, points
    // at 64.
    EXPECT_EQ(shown.turns.right, 12 + 15);
    EXPECT_EQ(shown.error.right, 12 + 32);
    EXPECT_EQ(shown.points.right, 12 + 52);
    // The rule at the top of each drawn line, at x 12, has the line colour.
    EXPECT_EQ(test::PixelOf(panel_l_->OffscreenPicture, 12, test::ProbePanelL::LineTop(line)), kLineColour);
  }
  // Earlier lines stay, the next line's place is untouched.
  EXPECT_EQ(panel_l_->ReadLine(3).turns.text, "12");
  EXPECT_EQ(panel_l_->ReadLine(1).points.text, "10");
  // The eleventh line's top is still panel colour.
  EXPECT_EQ(test::PixelOf(panel_l_->OffscreenPicture, 12, test::ProbePanelL::LineTop(11)), kPanelLColour);
}

TEST_F(GamePanelLTest, BeyondTheTenthLineNothingIsDrawnButTheLinesAreStillCounted) {
  for (std::int32_t i = 0; i < 10; ++i) {
    panel_l_->StartLine();
    panel_l_->DisplayLine(i, 1);
  }
  // A snapshot after ten full lines; nothing that follows may change it.
  const std::vector<Color> ten_lines = Pixels();
  panel_l_->StartLine();
  // StartLine still advances the count past ten.
  EXPECT_EQ(panel_l_->ItsTurnCount, 11);
  panel_l_->DisplayLine(5, 5);
  panel_l_->StartLine();
  EXPECT_EQ(panel_l_->ItsTurnCount, 12);
  EXPECT_TRUE(Pixels() == ten_lines);
}

TEST_F(GamePanelLTest, ResetWipesLinesAndMarkersAndALineBeforeAnyStartGoesAboveTheFirst) {
  panel_l_->StartLine();
  panel_l_->DisplayLine(1, 2);
  panel_l_->StartLine();
  ASSERT_FALSE(Blank());
  panel_l_->DisplayReset();
  EXPECT_TRUE(Blank());
  EXPECT_EQ(panel_l_->ItsTurnCount, 0);

  panel_l_->DisplayLine(4, 0);
  const test::ProbePanelL::Line line = panel_l_->ReadLine(0);
  EXPECT_EQ(line.turns.text, "4");
  EXPECT_EQ(line.points.text, "2");
  EXPECT_EQ(test::PixelOf(panel_l_->OffscreenPicture, 12, 3), kLineColour);
}

TEST_F(GamePanelLTest, WithoutItsPictureThePanelCountsLinesAndDrawsNothing) {
  Ref<Window> window = New<Window>(80, 192, "bare");
  // A fresh probe in its own window, never given an offscreen picture.
  Ref<test::ProbePanelL> bare = New<test::ProbePanelL>();
  bare->SetBounds(0, 0, 80, 192);
  window->AddControl(bare, "bare");
  window->Show();
  bare->StartLine();
  bare->DisplayLine(1, 1);
  bare->StartLine();
  EXPECT_EQ(bare->ItsTurnCount, 2);
  bare->DisplayReset();
  EXPECT_EQ(bare->ItsTurnCount, 0);
  EXPECT_FALSE(bare->OffscreenPicture);
  window->Close();
}

}  // namespace
}  // namespace mawarin
