#include <gtest/gtest.h>

#include <ostream>

#include "platform/WindowPlacement.h"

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
      {"against the roomier edge, clear of the disc", small, Game(336, 267), {0, 267, kHelpWidth, kHelpHeight}},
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
  EXPECT_EQ(PlaceBeside(small, game, kept, kHelpWidth, kHelpHeight), (ScreenRect{622, 267, kHelpWidth, kHelpHeight}));
}

TEST(WindowPlacement, WhereNothingFitsItRunsPastTheScreensEdgeRatherThanCoverTheDisc) {
  const ScreenRect vga{0, 0, 640, 480};
  const ScreenRect game = Centred(vga);
  const ScreenRect placed = PlaceHelp(vga, game);
  EXPECT_EQ(placed.left, Disc(game).Right());
  EXPECT_GT(placed.Right(), vga.Right());
}

TEST(WindowPlacement, WithoutAKeptPartTheWholeWindowInFrontStaysInSight) {
  const ScreenRect small{0, 0, 1024, 768};
  const ScreenRect game = Game(336, 267);
  const ScreenRect placed = PlaceBeside(small, game, ScreenRect{}, kHelpWidth, kHelpHeight);
  EXPECT_FALSE(placed.Intersects(game)) << "no room on either side: it runs past the edge";
}

// Every screen from a small laptop's to a large monitor's, with the game anywhere on it.
TEST(WindowPlacement, NeverCoversTheDiscAndStaysOnTheScreenWhenItFitsBesideTheGame) {
  for (int width = 640; width <= 2560; width += 64) {
    for (int height = 480; height <= 1440; height += 96) {
      const ScreenRect area{0, 0, width, height};
      for (int left = 0; left + kGameWidth <= width; left += 37) {
        for (int top = 0; top + kGameHeight <= height; top += 53) {
          const ScreenRect game = Game(left, top);
          const ScreenRect placed = PlaceHelp(area, game);
          ASSERT_FALSE(placed.Intersects(Disc(game)))
              << "screen " << width << "x" << height << ", game at " << left << "," << top;
          const bool room_beside = left >= kHelpWidth || width - game.Right() >= kHelpWidth;
          if (room_beside && height >= kHelpHeight) {
            ASSERT_FALSE(placed.Intersects(game)) << "screen " << width << "x" << height << ", game at " << left
                                                  << "," << top;
            ASSERT_TRUE(placed.left >= 0 && placed.Right() <= width && placed.top >= 0 && placed.Bottom() <= height);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace mawarin
