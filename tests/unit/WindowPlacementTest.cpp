#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "platform/windows/internal/WindowPlacement.h"

namespace mawarin {

void PrintTo(const ScreenRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}

namespace {

// The game's frame (352 x 192 content under a menu bar, in a thin frame with a title bar), its
// disc, and the help window's frame.
constexpr int kGameWidth = 354;
constexpr int kGameHeight = 233;
constexpr int kDiscLeft = 81;  // from the frame's left edge
constexpr int kDiscTop = 40;   // below the title and menu bars
constexpr int kDisc = 192;
constexpr int kHelpWidth = 402;
constexpr int kHelpHeight = 410;

ScreenRect Game(int left, int top) { return {left, top, kGameWidth, kGameHeight}; }
ScreenRect Disc(const ScreenRect& game) { return {game.left + kDiscLeft, game.top + kDiscTop, kDisc, kDisc}; }
ScreenRect Centred(const ScreenRect& area) {
  return Game(area.left + (area.width - kGameWidth) / 2, area.top + (area.height - kGameHeight) / 2);
}

ScreenRect PlaceHelp(const ScreenRect& area, const ScreenRect& game) {
  return PlaceBeside(area, game, Disc(game), kHelpWidth, kHelpHeight);
}

TEST(WindowPlacement, GoesBesideTheWindowInFrontWhereTheScreenHasRoom) {
  struct Case {
    const char* what;
    ScreenRect area;
    ScreenRect game;
    ScreenRect expected;
  };
  const ScreenRect full_hd{0, 0, 1920, 1080};
  const ScreenRect small{0, 0, 1024, 768};
  const ScreenRect portrait{0, 0, 768, 1366};
  const ScreenRect panel_on_top{0, 28, 1920, 1052};
  const Case cases[] = {
      {"right of a centred game", full_hd, Centred(full_hd), {1137, 423, kHelpWidth, kHelpHeight}},
      {"top aligned, kept below a panel", panel_on_top, Game(700, 10), {1054, 28, kHelpWidth, kHelpHeight}},
      {"top aligned, kept above the screen's bottom", full_hd, Game(700, 900),
       {1054, 1080 - kHelpHeight, kHelpWidth, kHelpHeight}},
      {"left of a game near the right edge", small, Game(650, 100), {248, 100, kHelpWidth, kHelpHeight}},
      {"right of a game near the left edge", small, Game(10, 100), {364, 100, kHelpWidth, kHelpHeight}},
      {"below, on a narrow tall screen", portrait, Centred(portrait), {207, 799, kHelpWidth, kHelpHeight}},
      {"against the roomier edge, clear of the disc", small, Game(336, 267), {0, 358, kHelpWidth, kHelpHeight}},
  };
  for (const Case& c : cases) {
    const ScreenRect placed = PlaceHelp(c.area, c.game);
    EXPECT_EQ(placed, c.expected) << c.what;
    EXPECT_FALSE(placed.Intersects(Disc(c.game))) << c.what;
  }
}

TEST(WindowPlacement, TakesTheOtherEdgeWhenTheRoomierOneCoversTheKeptPart) {
  const ScreenRect small{0, 0, 1024, 768};
  const ScreenRect game = Game(336, 267);
  const ScreenRect kept{340, 300, 100, 100};  // the game's left part
  EXPECT_EQ(PlaceBeside(small, game, kept, kHelpWidth, kHelpHeight), (ScreenRect{622, 358, kHelpWidth, kHelpHeight}));
}

bool OnTheScreen(const ScreenRect& r, const ScreenRect& area) {
  return r.left >= area.left && r.top >= area.top && r.Right() <= area.Right() && r.Bottom() <= area.Bottom();
}

// The game's disc and the score panel with the start button below it, right of the history panel.
ScreenRect DiscAndScore(const ScreenRect& game) { return {game.left + kDiscLeft, game.top + kDiscTop, 272, kDisc}; }

// Guards that where the help window cannot stand clear of the game it stays wholly on the screen
// (it went 104 pixels past the left edge of a 1280 x 1024 screen at ratio 1.5) and covers the
// history panel first, then as little of the disc as it must; and that it lies as low as the
// screen lets it, so that the game's title and menu bars stay in sight where there is room for
// that (level with the game, it hid the game's File menu on 1024 x 768 and on 1280 x 1024 at 1.25).
TEST(WindowPlacement, WhereNothingFitsBesideItStaysOnTheScreenOverTheHistoryPanelFirst) {
  struct Case {
    const char* what;
    ScreenRect area;  // in logical pixels: the screen at that ratio
    ScreenRect expected;
    int disc_columns_covered;
    bool bars_in_sight;
  };
  const Case cases[] = {
      {"1024 x 768 at 1", {0, 0, 1024, 768}, {0, 358, kHelpWidth, kHelpHeight}, 0, true},
      {"1280 x 1024 at 1.25", {0, 0, 1024, 819}, {0, 409, kHelpWidth, kHelpHeight}, 0, true},
      {"1280 x 1024 at 1.5", {0, 0, 853, 683}, {0, 273, kHelpWidth, kHelpHeight}, 72, true},
      {"1280 x 1024 at 2", {0, 0, 640, 512}, {0, 102, kHelpWidth, kHelpHeight}, 178, false},
      {"640 x 480", {0, 0, 640, 480}, {0, 70, kHelpWidth, kHelpHeight}, 178, false},
  };
  for (const Case& c : cases) {
    const ScreenRect game = Centred(c.area);
    const ScreenRect placed = PlaceBeside(c.area, game, DiscAndScore(game), kHelpWidth, kHelpHeight);
    EXPECT_EQ(placed, c.expected) << c.what;
    EXPECT_TRUE(OnTheScreen(placed, c.area)) << c.what;
    EXPECT_EQ(std::max(0, placed.Right() - Disc(game).left), c.disc_columns_covered) << c.what;
    EXPECT_EQ(placed.top >= game.top + kDiscTop, c.bars_in_sight) << c.what;
  }
}

// Guards the order among places that cover alike. On a 1024 x 768 screen under openbox (the game's
// frame 354 x 236, its content 1 pixel in and 20 down, the menu bar 23 high; help's frame 402 x 414)
// with the game moved to (339, 372), the left edge and the top edge each cover 63 x 236 = 42 x 354
// pixels of the game and nothing of its disc and score: help takes the side, which leaves the
// game's title and menu bars in sight.
TEST(WindowPlacement, AmongPlacesThatCoverAlikeTheSidesComeBeforeTheTopAndBottom) {
  const ScreenRect small{0, 0, 1024, 768};
  const ScreenRect game{339, 372, 354, 236};
  const ScreenRect disc_and_score{game.left + 1 + 80, game.top + 20 + 23, 272, 192};
  EXPECT_EQ(PlaceBeside(small, game, disc_and_score, 402, 414), (ScreenRect{0, 354, 402, 414}));
}

// Guards the order between the two sides when they have the same room and cover alike: the
// right, as beside the game. A 1024 x 768 screen, a theme with a 12-pixel title bar (the game's
// frame 354 x 229, help's 402 x 407), the game in the middle from side to side and moved up to
// y = 133: at the bottom of either side help covers one row of the game's frame and nothing else.
TEST(WindowPlacement, BetweenSidesWithTheSameRoomThatCoverAlikeItTakesTheRight) {
  const ScreenRect small{0, 0, 1024, 768};
  const ScreenRect game{335, 133, 354, 229};
  const ScreenRect disc_and_score{game.left + 1 + 80, game.top + 12 + 23, 272, 192};
  EXPECT_EQ(PlaceBeside(small, game, disc_and_score, 402, 407), (ScreenRect{622, 361, 402, 407}));
}

TEST(WindowPlacement, AWindowLargerThanTheScreenLiesAgainstItsTopAndLeftEdges) {
  const ScreenRect tiny{0, 0, 512, 384};  // 1024 x 768 at ratio 2
  const ScreenRect game = Centred(tiny);
  const ScreenRect placed = PlaceBeside(tiny, game, DiscAndScore(game), kHelpWidth, kHelpHeight);
  EXPECT_EQ(placed.top, 0);
  EXPECT_EQ(placed.left, 0);
  EXPECT_EQ(PlaceBeside(tiny, game, Disc(game), 600, 300).left, 0);
}

TEST(WindowPlacement, WithoutAKeptPartItCoversAsLittleOfTheWindowInFrontAsItCan) {
  const ScreenRect small{0, 0, 1024, 768};
  const ScreenRect game = Game(300, 267);  // more room on the right
  const ScreenRect placed = PlaceBeside(small, game, ScreenRect{}, kHelpWidth, kHelpHeight);
  EXPECT_EQ(placed, (ScreenRect{622, 358, kHelpWidth, kHelpHeight}));
}

// Every screen from a small laptop's to a large monitor's, with the game anywhere on it.
TEST(WindowPlacement, StaysOnTheScreenAndClearOfTheKeptPartWheneverThereIsRoom) {
  for (int width = 640; width <= 2560; width += 64) {
    for (int height = 480; height <= 1440; height += 96) {
      const ScreenRect area{0, 0, width, height};
      for (int left = 0; left + kGameWidth <= width; left += 37) {
        for (int top = 0; top + kGameHeight <= height; top += 53) {
          const ScreenRect game = Game(left, top);
          const ScreenRect kept = DiscAndScore(game);
          const ScreenRect placed = PlaceBeside(area, game, kept, kHelpWidth, kHelpHeight);
          const std::string where =
              "screen " + std::to_string(width) + "x" + std::to_string(height) + ", game at " + std::to_string(left) +
              "," + std::to_string(top);
          ASSERT_TRUE(OnTheScreen(placed, area)) << where;
          const bool room_clear_of_kept = kHelpWidth <= kept.left || kHelpWidth <= width - kept.Right() ||
                                          kHelpHeight <= kept.top || kHelpHeight <= height - kept.Bottom();
          if (room_clear_of_kept) {
            ASSERT_FALSE(placed.Intersects(kept)) << where;
          }
          const bool room_beside = left >= kHelpWidth || width - game.Right() >= kHelpWidth;
          if (room_beside) {
            ASSERT_FALSE(placed.Intersects(game)) << where;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace mawarin
