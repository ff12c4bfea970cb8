// The built program's windows on a player's desktop: a private X display with openbox on it (and,
// where that matters, without), real pointer and key input through xdotool, the menus read off
// the screen, the windows' places, states and icons read from the X server.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "tests/e2e/DesktopGame.h"
#include "tests/e2e/GameScreen.h"
#include "tests/e2e/ScreenWaits.h"
#include "tests/harness/WaitUntil.h"

namespace mawarin::e2e {
namespace {

using namespace std::chrono_literals;
using harness::WaitUntil;

std::string TestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The game on a display of its own, and what its window shows.
class OnTheDesktop {
 public:
  explicit OnTheDesktop(bool window_manager, int width = 1024, int height = 768)
      : game_({.window_manager = window_manager, .width = width, .height = height, .name = TestName()}),
        screen_(MAWARIN_RESOURCES_DIR) {}

  DesktopGame& Game() { return game_; }

  // Reads the game window's content afresh.
  GameScreen& Screen() {
    screen_.Show(game_.X().Grab(game_.Content(game_.Game(), kGameContentHeight)));
    return screen_;
  }

  bool Ready() { return WaitReady([&]() -> GameScreen& { return Screen(); }); }
  bool GameStarted() { return WaitGameStarted([&]() -> GameScreen& { return Screen(); }); }
  bool DiscStopped() { return WaitDiscStopped([&]() -> GameScreen& { return Screen(); }); }
  bool Active(WindowId window) {
    return WaitUntil([&] { return game_.X().ActiveWindow() == window; }, 5s);
  }
  bool InSight(WindowId window) {
    return game_.X().Viewable(window) && game_.X().State(window) == XClient::WmState::kNormal;
  }
  // A click on the disc's field, which brings the game window forward and, with no mark on show,
  // does nothing else. No other window ever covers the disc.
  bool ClickTheGame() {
    const Box disc = game_.Disc();
    return game_.Click(disc.x + 96, disc.y + 180);
  }
  WindowId OpenHelp() {
    if (!game_.ChooseMenuItem(game_.Game(), kGameContentHeight, kHelpMenu, kHelpHelp)) return 0;
    return game_.WaitForWindow(kHelpTitle);
  }

 private:
  DesktopGame game_;
  GameScreen screen_;
};

class UnderOpenbox : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(desk_.Game().Error(), "");
    ASSERT_TRUE(desk_.Ready()) << "the start button never became enabled";
  }

  OnTheDesktop desk_{true};
  DesktopGame& game_ = desk_.Game();
};

TEST_F(UnderOpenbox, AClickOnTheGameBesideHelpGivesItTheMenusAndItsShortcuts) {
  const WindowId help = desk_.OpenHelp();
  ASSERT_NE(help, 0u);
  ASSERT_TRUE(desk_.Active(help));
  EXPECT_EQ(game_.ItemEnabled(help, kHelpContentHeight, kFileMenu, kFileClose), true);
  EXPECT_EQ(game_.ItemEnabled(help, kHelpContentHeight, kGameMenu, kGameStart), false);
  EXPECT_EQ(game_.ItemEnabled(help, kHelpContentHeight, kGameMenu, kGameHighSpeed), false);
  game_.Tools().Screenshot(game_.Artifact("help-beside-the-game.png"));

  ASSERT_TRUE(desk_.ClickTheGame());
  ASSERT_TRUE(desk_.Active(game_.Game()));
  EXPECT_EQ(game_.ItemEnabled(game_.Game(), kGameContentHeight, kGameMenu, kGameStart), true);
  EXPECT_EQ(game_.ItemEnabled(game_.Game(), kGameContentHeight, kGameMenu, kGameHighSpeed), true);
  EXPECT_EQ(game_.ItemEnabled(game_.Game(), kGameContentHeight, kFileMenu, kFileClose), false);

  // Ctrl+W first, then Ctrl+T: once the game has started, the Ctrl+W before it was handled too.
  ASSERT_TRUE(game_.Key("ctrl+w"));
  ASSERT_TRUE(game_.Key("ctrl+t"));
  EXPECT_TRUE(desk_.GameStarted()) << "Ctrl+T in the game window starts a game";
  EXPECT_TRUE(desk_.InSight(help)) << "Ctrl+W in the game window leaves help open";
  EXPECT_EQ(game_.X().FindWindow(kHelpTitle), help);
}

TEST_F(UnderOpenbox, TheHelpCommandBringsAMinimisedHelpBackInFront) {
  const WindowId help = desk_.OpenHelp();
  ASSERT_NE(help, 0u);
  ASSERT_TRUE(game_.Tools().Xdotool({"windowminimize", std::to_string(help)}));
  ASSERT_TRUE(WaitUntil([&] { return game_.X().State(help) == XClient::WmState::kIconic; }, 5s));

  ASSERT_TRUE(game_.ChooseMenuItem(game_.Game(), kGameContentHeight, kHelpMenu, kHelpHelp));
  EXPECT_TRUE(WaitUntil([&] { return desk_.InSight(help); }, 5s)) << "help is viewable again";
  EXPECT_TRUE(desk_.Active(help)) << "and in front";
  EXPECT_EQ(game_.X().FindWindow(kHelpTitle), help) << "the same window";
  EXPECT_EQ(game_.ItemEnabled(help, kHelpContentHeight, kFileMenu, kFileClose), true);
}

// openbox draws minimise, maximise and close buttons on every window whatever the window asks for:
// the box must not leave a window that ignores every click in sight while it is minimised.
TEST_F(UnderOpenbox, TheAboutBoxBelongsToTheWindowInFrontAndNeverLeavesABlockedWindowAlone) {
  ASSERT_TRUE(game_.ChooseMenuItem(game_.Game(), kGameContentHeight, kHelpMenu, kHelpAbout));
  WindowId box = game_.WaitForWindow(kAboutTitle);
  ASSERT_NE(box, 0u);
  EXPECT_EQ(game_.X().TransientFor(box), game_.Game());
  EXPECT_TRUE(Has(game_.X().NetWmState(box), "_NET_WM_STATE_MODAL"));
  // It asks for no minimise, maximise or close function, for window managers that honour that.
  const std::vector<unsigned long> motif = game_.X().Cardinals(box, "_MOTIF_WM_HINTS", 5);
  ASSERT_GE(motif.size(), 2u);
  constexpr unsigned long kFunctionsGiven = 1;
  constexpr unsigned long kAll = 1, kMinimise = 8, kMaximise = 16, kClose = 32;
  EXPECT_TRUE(motif[0] & kFunctionsGiven);
  EXPECT_EQ(motif[1] & (kAll | kMinimise | kMaximise | kClose), 0u) << "functions " << motif[1];
  EXPECT_TRUE(desk_.Active(box));
  game_.Tools().Screenshot(game_.Artifact("about-box.png"));

  // Minimised, the box takes the game it belongs to with it; the game brings it back.
  ASSERT_TRUE(game_.Tools().Xdotool({"windowminimize", std::to_string(box)}));
  EXPECT_TRUE(WaitUntil([&] { return !desk_.InSight(box) && !desk_.InSight(game_.Game()); }, 5s));
  ASSERT_TRUE(game_.Tools().Xdotool({"windowactivate", std::to_string(game_.Game())}));
  EXPECT_TRUE(WaitUntil([&] { return desk_.InSight(box) && desk_.InSight(game_.Game()); }, 5s));
  EXPECT_TRUE(desk_.Active(box));
  ASSERT_TRUE(game_.Key("space"));
  ASSERT_TRUE(WaitUntil([&] { return game_.X().FindWindow(kAboutTitle) == 0; }, 5s));

  // From the help window: the box belongs to help; minimising it takes help along, and the game
  // window, still in sight and blocked, gets the box back at once.
  const WindowId help = desk_.OpenHelp();
  ASSERT_NE(help, 0u);
  ASSERT_TRUE(game_.ChooseMenuItem(help, kHelpContentHeight, kHelpMenu, kHelpAbout));
  box = game_.WaitForWindow(kAboutTitle);
  ASSERT_NE(box, 0u);
  EXPECT_EQ(game_.X().TransientFor(box), help);
  ASSERT_TRUE(game_.Tools().Xdotool({"windowminimize", std::to_string(box)}));
  ASSERT_TRUE(WaitUntil([&] { return game_.X().State(box) == XClient::WmState::kIconic; }, 5s) ||
              desk_.InSight(box));
  EXPECT_TRUE(WaitUntil([&] { return desk_.InSight(box); }, 5s)) << "the box is back";
  EXPECT_TRUE(desk_.InSight(game_.Game()));
  EXPECT_TRUE(desk_.Active(box));

  // A key closes it, and the game answers again.
  ASSERT_TRUE(game_.Key("space"));
  ASSERT_TRUE(WaitUntil([&] { return game_.X().FindWindow(kAboutTitle) == 0; }, 5s));
  ASSERT_TRUE(desk_.ClickTheGame());
  ASSERT_TRUE(game_.Key("ctrl+t"));
  EXPECT_TRUE(desk_.GameStarted());
}

TEST_F(UnderOpenbox, EveryWindowCarriesTheProgramsIcon) {
  const Ref<Picture> icon = Picture::Open(std::string(MAWARIN_RESOURCES_DIR) + "/AppIcon32.png");
  ASSERT_TRUE(icon);
  const WindowId help = desk_.OpenHelp();
  ASSERT_NE(help, 0u);
  ASSERT_TRUE(game_.ChooseMenuItem(help, kHelpContentHeight, kHelpMenu, kHelpAbout));
  const WindowId box = game_.WaitForWindow(kAboutTitle);
  ASSERT_NE(box, 0u);

  for (const WindowId window : {game_.Game(), help, box}) {
    SCOPED_TRACE(game_.X().Title(window));
    const std::vector<XClient::Icon> icons = game_.X().Icons(window);
    const auto ours = std::find_if(icons.begin(), icons.end(), [](const auto& i) { return i.width == 32; });
    ASSERT_NE(ours, icons.end()) << "no 32 x 32 icon among " << icons.size();
    ASSERT_EQ(ours->height, 32);
    int opaque = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const std::uint32_t argb = ours->argb[static_cast<std::size_t>(y * 32 + x)];
        if ((argb >> 24) != 255) continue;
        ++opaque;
        const Color c = icon->Graphics()->Pixel(x, y);
        ASSERT_EQ(argb & 0xffffffu, static_cast<std::uint32_t>(c.Red() << 16 | c.Green() << 8 | c.Blue()))
            << "at " << x << "," << y;
      }
    }
    EXPECT_GT(opaque, 32 * 32 / 2);
  }
  ASSERT_TRUE(game_.Key("space"));
}

// Whether the disc, once started, turns anticlockwise on the screen: its drawn position counts
// down. (It turns one position a tick, so between two looks it has gone less than half a turn.)
::testing::AssertionResult TurnsMirrored(OnTheDesktop& desk) {
  int backward = 0;
  int forward = 0;
  int last = desk.Screen().DiscPosition();
  WaitUntil(
      [&] {
        const int now = desk.Screen().DiscPosition();
        const int step = ((now - last) % 32 + 32) % 32;
        if (step >= 1 && step < 16) ++forward;
        if (step > 16) ++backward;
        last = now;
        return backward + forward >= 12;
      },
      15s);
  if (backward >= 11 && forward <= 1) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << backward << " steps back and " << forward << " forward";
}

// Starts a game with Alt held throughout `start`, letting go once the disc turns.
::testing::AssertionResult StartWithAltHeld(OnTheDesktop& desk, const std::function<bool()>& start) {
  const int at_rest = desk.Screen().DiscPosition();
  DesktopGame& game = desk.Game();
  if (!game.Tools().Xdotool({"keydown", "alt"})) return ::testing::AssertionFailure() << "no Alt";
  const bool started = start();
  const bool turning = WaitUntil([&] { return desk.Screen().DiscPosition() != at_rest; }, 10s);
  game.Tools().Xdotool({"keyup", "alt"});
  if (!started || !turning) return ::testing::AssertionFailure() << "the disc never started";
  return ::testing::AssertionSuccess();
}

// Holding Alt (the Option key) while clicking is openbox's gesture for moving a window, so the
// start button never sees such a click; Alt held while typing Ctrl+T reaches the game.
TEST_F(UnderOpenbox, HoldingAltWhileTypingCtrlTStartsAMirroredGame) {
  ASSERT_TRUE(StartWithAltHeld(desk_, [&] { return game_.Key("ctrl+t"); }));
  EXPECT_TRUE(TurnsMirrored(desk_));
}

TEST(OnABareDisplay, HoldingAltWhileClickingTheStartButtonStartsAMirroredGame) {
  OnTheDesktop desk(false);
  ASSERT_EQ(desk.Game().Error(), "");
  ASSERT_TRUE(desk.Ready());
  const Box content = desk.Game().Content(desk.Game().Game(), kGameContentHeight);
  const int x = content.x + GameScreen::kButtonLeft + GameScreen::kButtonWidth / 2;
  const int y = content.y + GameScreen::kButtonTop + GameScreen::kButtonHeight / 2;
  ASSERT_TRUE(StartWithAltHeld(desk, [&] { return desk.Game().Click(x, y); }));
  EXPECT_TRUE(TurnsMirrored(desk));
}

class HelpBesideTheGame : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(HelpBesideTheGame, OpensBesideTheGameAndNeverCoversTheDisc) {
  const auto [width, height] = GetParam();
  OnTheDesktop desk(true, width, height);
  ASSERT_EQ(desk.Game().Error(), "");
  ASSERT_TRUE(desk.Ready());
  const WindowId help = desk.OpenHelp();
  ASSERT_NE(help, 0u);
  DesktopGame& game = desk.Game();
  const Box help_frame = game.X().FrameBox(help);
  const Box game_frame = game.X().FrameBox(game.Game());
  EXPECT_FALSE(help_frame.Intersects(game.Disc()));
  const bool room_beside = game_frame.x >= help_frame.width || width - game_frame.Right() >= help_frame.width;
  if (room_beside) {
    EXPECT_FALSE(help_frame.Intersects(game_frame)) << "there was room beside the game";
    EXPECT_TRUE((Box{0, 0, width, height}.Contains(help_frame)));
  }
  game.Tools().Screenshot(game.Artifact("help-beside-the-game.png"));
}

INSTANTIATE_TEST_SUITE_P(Screens, HelpBesideTheGame,
                         ::testing::Values(std::make_pair(1024, 768), std::make_pair(1280, 1024),
                                           std::make_pair(1920, 1080)),
                         [](const auto& p) {
                           return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

class AMenuClosedWithEscape : public ::testing::TestWithParam<bool> {};

// Guards that a menu opened and closed with Escape leaves the keys with the game window: the stop
// key still stops the disc and Ctrl+Q still quits, with and without a window manager.
TEST_P(AMenuClosedWithEscape, LeavesTheStopKeyAndCtrlQToTheGame) {
  OnTheDesktop desk(GetParam());
  DesktopGame& game = desk.Game();
  ASSERT_EQ(game.Error(), "");
  ASSERT_TRUE(desk.Ready());
  ASSERT_TRUE(game.Key("ctrl+t"));
  ASSERT_TRUE(desk.GameStarted());
  ASSERT_TRUE(WaitUntil([&] { return desk.Screen().MarkShown(); }, 15s)) << "no mark showed";
  ASSERT_FALSE(desk.DiscStopped()) << "the disc turns";

  ASSERT_FALSE(game.OpenMenu(game.Game(), kGameContentHeight, kGameMenu).empty());
  ASSERT_TRUE(game.Key("Escape"));
  ASSERT_TRUE(game.MenusClosed());
  ASSERT_TRUE(game.Key("space"));
  EXPECT_TRUE(desk.DiscStopped()) << "the key stopped the disc";

  ASSERT_FALSE(game.OpenMenu(game.Game(), kGameContentHeight, kFileMenu).empty());
  ASSERT_TRUE(game.Key("Escape"));
  ASSERT_TRUE(game.MenusClosed());
  ASSERT_TRUE(game.Key("ctrl+q"));
  const std::optional<int> status = game.Program().WaitForExit(30s);
  ASSERT_TRUE(status.has_value()) << "Ctrl+Q did not quit";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  std::ifstream settings(game.SettingsFile(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(settings), {}), "0010001") << "saved on the way out";
}

INSTANTIATE_TEST_SUITE_P(Desktops, AMenuClosedWithEscape, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "UnderOpenbox" : "OnABareDisplay"; });

}  // namespace
}  // namespace mawarin::e2e
