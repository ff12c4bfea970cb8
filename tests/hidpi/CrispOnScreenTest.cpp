#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/GameField.h"
#include "game/HelpWindow.h"
#include "game/MainWindow.h"
#include "game/ViewGeometry.h"
#include "platform/pictures/internal/PictureBits.h"
#include "platform/widgets/TextArea.h"
#include "platform/windows/WindowsSeams.h"
#include "tests/hidpi/ScreenRatio.h"
#include "tests/support/GameProgram.h"

// The game window and the help window as a player's screen shows them at this run's ratio, read
// pixel by pixel: the lines that must lie on whole device pixels, unbroken, the dots of the
// history of one size and spacing, and the line number 10 inside the history's display. Each
// screenshot is kept in the build folder under hidpi-artifacts/, named by the ratio.
namespace mawarin {
namespace {

namespace history = view_geometry::history_panel;
namespace main_window = view_geometry::main_window;
using test::OnScreen;
using test::ScreenRatio;

QImage Pixels(const Ref<Picture>& shot) { return shot->Bits().Image().convertToFormat(QImage::Format_RGB32); }

void Keep(const QImage& shot, const std::string& name) {
  const std::string ratio = QString::number(ScreenRatio()).replace('.', '_').toStdString();
  const std::filesystem::path folder = std::filesystem::path(MAWARIN_ARTIFACTS_DIR) / ("Ratio" + ratio);
  std::filesystem::create_directories(folder);
  shot.save(QString::fromStdString((folder / name).string()));
}

// One logical pixel on this screen in whole device pixels.
int LineWidth() { return std::max(1, OnScreen(1)); }

// The lengths of the runs of equal pixels along a row, from x0 to x1 (exclusive).
struct ColourRun {
  QRgb colour;
  int length;
};
std::vector<ColourRun> Runs(const QImage& image, int y, int x0, int x1) {
  std::vector<ColourRun> runs;
  for (int x = x0; x < x1; ++x) {
    if (!runs.empty() && runs.back().colour == image.pixel(x, y)) {
      ++runs.back().length;
    } else {
      runs.push_back({image.pixel(x, y), 1});
    }
  }
  return runs;
}

// The share of a text's inked pixels that are drawn solid, not smudged: of the pixels more than a
// sixth of the way from the ground (the area's most common colour) to the ink (its brightest),
// those at least 70% of the way. Texts hinted at their size on the screen come out half solid or
// more (the figures at ratio 1: 0.50); a picture of them scaled smoothly, a third (the headers
// at 1.25: 0.29).
double SolidShare(const QImage& shot, const QRect& area) {
  std::map<QRgb, int> counts;
  int ink = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      ++counts[shot.pixel(x, y)];
      ink = std::max(ink, qGray(shot.pixel(x, y)));
    }
  }
  const auto ground = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
  const double from = qGray(ground->first);
  int inked = 0;
  int solid = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const double t = (qGray(shot.pixel(x, y)) - from) / (ink - from);
      inked += t > 1.0 / 6.0;
      solid += t >= 0.7;
    }
  }
  return inked == 0 ? 0.0 : static_cast<double>(solid) / inked;
}

class CrispOnScreen : public testing::Test {
 protected:
  void SetUp() override {
    program_.Start();
    program_.Ticks(20);
  }

  // A whole game, the key pressed in every tick: each stop comes as its mark shows.
  void PlayAGame() {
    ASSERT_TRUE(program_.Choose("GameMenuStart"));
    for (int tick = 0; tick < 4000 && !program_.Window()->TheGamePanelR()->IsGameReady(); ++tick) {
      program_.Tick();
      program_.PressKey();
    }
    ASSERT_TRUE(program_.Window()->TheGamePanelR()->IsGameReady()) << "the game did not end";
  }

  test::GameProgram program_;
};

// The line under the menus lies on the game's first row, one logical pixel thick in whole device
// pixels, one colour from edge to edge, darker than the bar.
TEST_F(CrispOnScreen, TheLineUnderTheMenusIsUnbrokenAndSitsOnTheGame) {
  const QImage shot = Pixels(seams::GrabWholeWindow(*program_.Window()));
  Keep(shot, "main-at-rest.png");
  const int game_top = shot.height() - OnScreen(main_window::kHeight);
  ASSERT_GT(game_top, LineWidth());
  const QRgb bar = shot.pixel(0, 1);
  const QRgb line = shot.pixel(0, game_top - 1);
  EXPECT_GE(qGray(bar) - qGray(line), 10) << "no line right above the game";
  for (int y = game_top - LineWidth(); y < game_top; ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      ASSERT_EQ(shot.pixel(x, y), line) << "the line is broken at (" << x << ", " << y << ")";
    }
  }
  const int above = game_top - LineWidth() - 1;
  for (int x = 0; x < shot.width(); ++x) {
    ASSERT_NE(shot.pixel(x, above), line) << "the line is thicker than a logical pixel at x = " << x;
  }
}

// The border around the help text is closed: its outermost device pixels on all four sides are
// of the one colour of the line.
TEST_F(CrispOnScreen, TheHelpTextsBorderIsClosedOnAllFourSides) {
  ASSERT_TRUE(App()->HelpApp_Action());
  Ref<HelpWindow> help = implicit::HelpWindow();
  const QImage shot = Pixels(seams::GrabWindow(*help));
  Keep(shot, "help.png");
  const Ref<TextArea> text = help->EditField1();
  const int left = OnScreen(text->Left());
  const int top = OnScreen(text->Top());
  const int right = OnScreen(text->Left() + text->Width()) - 1;
  const int bottom = OnScreen(text->Top() + text->Height()) - 1;
  const QRgb border = shot.pixel(left, (top + bottom) / 2);
  EXPECT_LE(qGray(border), 230) << "no border on the left";
  for (int x = left; x <= right; ++x) {
    ASSERT_EQ(shot.pixel(x, top), border) << "top, at x = " << x;
    ASSERT_EQ(shot.pixel(x, bottom), border) << "bottom, at x = " << x;
  }
  for (int y = top; y <= bottom; ++y) {
    ASSERT_EQ(shot.pixel(left, y), border) << "left, at y = " << y;
    ASSERT_EQ(shot.pixel(right, y), border) << "right, at y = " << y;
  }
}

// After a game the dotted rules between the history's lines are dots of one size at one spacing,
// the same in every rule, in two colours only; the headers and the figures are as solid as at
// ratios 1 and 2; the line number 10 stands inside the display, a device pixel of the display's
// colour between it and the display's edge.
TEST_F(CrispOnScreen, TheHistoryAfterAGameIsCrispWithItsNumbersInside) {
  PlayAGame();
  const QImage shot = Pixels(seams::GrabWindow(*program_.Window()));
  Keep(shot, "main-after-a-game.png");

  // Between the display's edge and the first column rule, and between the two rules.
  const int spans[][2] = {{5, 27}, {29, 46}};
  int dot = -1;
  int gap = -1;
  for (int n = 1; n < history::kLines; ++n) {
    const int y = OnScreen(history::LineTop(n) + history::kLineHeight);
    for (const auto& [from, to] : spans) {
      std::vector<ColourRun> runs = Runs(shot, y, OnScreen(from), OnScreen(to));
      ASSERT_GE(runs.size(), 4U) << "rule under line " << n;
      // The span's ends may cut a run short.
      runs.erase(runs.begin());
      runs.pop_back();
      // The dots are lighter than the display.
      const QRgb dot_colour = qGray(runs[0].colour) > qGray(runs[1].colour) ? runs[0].colour : runs[1].colour;
      for (std::size_t i = 0; i < runs.size(); ++i) {
        ASSERT_EQ(runs[i].colour, runs[i % 2].colour) << "more than two colours, rule under line " << n;
        const bool is_dot = runs[i].colour == dot_colour;
        int& length = is_dot ? dot : gap;
        if (length < 0) length = runs[i].length;
        EXPECT_EQ(runs[i].length, length) << (is_dot ? "dot" : "gap") << " " << i << ", rule under line " << n;
      }
    }
  }
  EXPECT_EQ(dot, LineWidth());
  EXPECT_EQ(gap, LineWidth());

  constexpr double kLeastSolidShare = 0.45;
  const QRect headers(OnScreen(10), OnScreen(1), OnScreen(60), OnScreen(12));
  const QRect figures(OnScreen(history::kLineLeft + 1), OnScreen(history::LineTop(1)), OnScreen(history::kLineWidth - 1),
                      OnScreen(history::LineTop(history::kLines) + history::kLineHeight - history::LineTop(1)));
  EXPECT_GE(SolidShare(shot, headers), kLeastSolidShare) << "周 誤差 点";
  EXPECT_GE(SolidShare(shot, figures), kLeastSolidShare) << "the figures";

  // The display's first column, where its edge runs straight: on the rule under line 5.
  const QRgb display = shot.pixel(OnScreen(history::kLineLeft) - 1, OnScreen(history::LineTop(5) + 5));
  const int rule_row = OnScreen(history::LineTop(5) + history::kLineHeight);
  int display_from = OnScreen(1);
  while (display_from < OnScreen(history::kLineLeft) && shot.pixel(display_from, rule_row) != display) ++display_from;
  for (int n = 1; n <= history::kLines; ++n) {
    int first_ink = OnScreen(history::kLineLeft);
    for (int y = OnScreen(history::LineTop(n) + 2); y < OnScreen(history::LineTop(n) + 9); ++y) {
      for (int x = display_from; x < first_ink; ++x) {
        if (shot.pixel(x, y) != display) first_ink = x;
      }
    }
    ASSERT_LT(first_ink, OnScreen(history::kLineLeft)) << "line " << n << " shows no number";
    EXPECT_GE(first_ink - display_from, 1) << "the number of line " << n << " touches the display's edge";
  }
}

}  // namespace
}  // namespace mawarin
