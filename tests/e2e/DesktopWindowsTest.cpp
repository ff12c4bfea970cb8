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
#include <optional>
#include <ostream>
#include <utility>
#include <string>
#include <vector>

#include "harness/WaitUntil.h"
#include "platform/pictures/Graphics.h"
#include "platform/pictures/Picture.h"
#include "tests/e2e/DesktopGame.h"
#include "tests/e2e/GameScreen.h"
#include "tests/e2e/ScreenWaits.h"
#include "tests/e2e/TextOnScreen.h"

namespace mawarin::e2e {
namespace {

using namespace std::chrono_literals;
using harness::WaitUntil;

std::string TestName() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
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
  explicit OnTheDesktop(bool window_manager, int width = 1024, int height = 768, double ratio = 1.0)
      : game_({.window_manager = window_manager, .width = width, .height = height, .name = TestName(), .ratio = ratio}),
        screen_(MAWARIN_RESOURCES_DIR, ratio) {}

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
    return game_.Click(disc.x + disc.width / 2, disc.y + disc.height * 15 / 16);
  }
  WindowId OpenHelp() {
    if (!game_.ChooseMenuItem(game_.Game(), kGameContentHeight, kHelpMenu, kHelpHelp)) return 0;
    return game_.WaitForWindow(kHelpTitle);
  }

 private:
  DesktopGame game_;
  GameScreen screen_;
};

class UnderOpenbox : public testing::Test {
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

// The bar builds a menu titled "help"; this desktop is Japanese, and its Help menu is ヘルプ. Read
// off the screen, in the game window and in help.
TEST_F(UnderOpenbox, TheHelpMenuIsTitledAsTheDesktopTitlesIt) {
  auto expect_help_title = [&](WindowId window, int content_height) {
    SCOPED_TRACE(game_.X().Title(window));
    const std::vector<harness::ScreenImage> titles = game_.MenuTitles(window, content_height);
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_GT(InkMatch(titles[0], "ファイル"), 0.8) << "the titles are read as they are drawn";
    const double japanese = InkMatch(titles[3], "ヘルプ");
    EXPECT_GT(japanese, 0.8);
    EXPECT_LT(InkMatch(titles[3], "help"), japanese / 2);
  };
  expect_help_title(game_.Game(), kGameContentHeight);
  // Help may open over part of the game's bar on this screen: it is read once help is open.
  const WindowId help = desk_.OpenHelp();
  ASSERT_NE(help, 0u);
  expect_help_title(help, kHelpContentHeight);
}

// The window's size hints and what the window manager offers for it: a fixed size (minimum and
// maximum both the window's size), so no maximising.
testing::AssertionResult OffersNoMaximising(XClient& x, WindowId window) {
  const XClient::SizeHints hints = x.NormalHints(window);
  const Box client = x.ClientBox(window);
  const XClient::Size size{client.width, client.height};
  if (!(hints.min == size) || !(hints.max == size)) {
    return testing::AssertionFailure() << "size hints " << hints.min.width << "x" << hints.min.height << " to "
                                         << hints.max.width << "x" << hints.max.height << " for a window of "
                                         << size.width << "x" << size.height;
  }
  for (const std::string& action : x.AtomNames(window, "_NET_WM_ALLOWED_ACTIONS")) {
    if (action.find("MAXIMIZE") != std::string::npos) return testing::AssertionFailure() << action << " offered";
  }
  return testing::AssertionSuccess();
}

// The middle of openbox's maximise button on the window's title bar: the theme draws each button
// as a dark square outline, close rightmost, maximise next to it.
std::optional<std::pair<int, int>> MaximiseButton(XClient& x, WindowId window) {
  const Box frame = x.FrameBox(window);
  const Box client = x.ClientBox(window);
  const int row = frame.y + (client.y - frame.y) / 2;
  const harness::ScreenImage title = x.Grab({frame.x, row, frame.width, 1});
  std::vector<int> outlines;  // dark columns, from the right, past the frame's own edge
  for (int at = title.Width() - 3; at >= 0 && outlines.size() < 4; --at) {
    if (title.At(at, 0).Luminance() >= 110) continue;
    if (outlines.empty() || outlines.back() - at > 1) outlines.push_back(at);
  }
  if (outlines.size() < 4) return std::nullopt;
  return std::pair{frame.x + (outlines[2] + outlines[3]) / 2, row};
}

TEST_F(UnderOpenbox, FixedSizeWindowsOfferNoMaximisingAndOpenboxsMaximiseButtonLeavesThemAsTheyAre) {
  const WindowId help = desk_.OpenHelp();
  ASSERT_NE(help, 0u);
  for (const WindowId window : {game_.Game(), help}) {
    SCOPED_TRACE(game_.X().Title(window));
    EXPECT_TRUE(OffersNoMaximising(game_.X(), window));
    ASSERT_TRUE(game_.Tools().Xdotool({"windowactivate", std::to_string(window)}));
    ASSERT_TRUE(desk_.Active(window));
    const Box before = game_.SettledClientBox(window);
    const std::optional<std::pair<int, int>> button = MaximiseButton(game_.X(), window);
    ASSERT_TRUE(button.has_value()) << "no title bar buttons found";
    ASSERT_TRUE(game_.Click(button->first, button->second));
    const Box after = game_.SettledClientBox(window);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_FALSE(Has(game_.X().NetWmState(window), "_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_FALSE(Has(game_.X().NetWmState(window), "_NET_WM_STATE_MAXIMIZED_HORZ"));
  }
}

std::string Where(const Box& b) {
  return std::to_string(b.width) + "x" + std::to_string(b.height) + " at " + std::to_string(b.x) + "," +
         std::to_string(b.y);
}

// openbox offers full screen to every window, one of fixed size too (_NET_WM_ACTION_FULLSCREEN
// among the allowed actions, where maximising is not), and keeps such a window at its own size
// there: without its frame, in the screen's top-left corner, the desktop around it. Guards that
// the game and help leave full screen at once, as they refuse maximising: back in their frames,
// where they were.
TEST_F(UnderOpenbox, FixedSizeWindowsLeaveFullScreenAtOnceBackInTheirFramesWhereTheyWere) {
  const WindowId help = desk_.OpenHelp();
  ASSERT_NE(help, 0u);
  XClient& x = game_.X();
  for (const WindowId window : {game_.Game(), help}) {
    SCOPED_TRACE(x.Title(window));
    game_.SettledClientBox(window);
    const Box before = x.FrameBox(window);
    x.WatchProperties(window);
    x.ChangeNetWmState(window, true, "_NET_WM_STATE_FULLSCREEN");
    EXPECT_TRUE(WaitUntil([&] { return x.PropertyChanges(window, "_NET_WM_STATE") >= 2; }, 5s))
        << "put in full screen and taken out again";
    game_.SettledClientBox(window);
    EXPECT_FALSE(Has(x.NetWmState(window), "_NET_WM_STATE_FULLSCREEN"));
    EXPECT_EQ(Where(x.FrameBox(window)), Where(before));
  }
  game_.Tools().Screenshot(game_.Artifact("after-full-screen-requests.png"));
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
testing::AssertionResult TurnsMirrored(OnTheDesktop& desk) {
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
  if (backward >= 11 && forward <= 1) return testing::AssertionSuccess();
  return testing::AssertionFailure() << backward << " steps back and " << forward << " forward";
}

// Starts a game with Alt held throughout `start`, letting go once the disc turns.
testing::AssertionResult StartWithAltHeld(OnTheDesktop& desk, const std::function<bool()>& start) {
  const int at_rest = desk.Screen().DiscPosition();
  DesktopGame& game = desk.Game();
  if (!game.Tools().Xdotool({"keydown", "alt"})) return testing::AssertionFailure() << "no Alt";
  const bool started = start();
  const bool turning = WaitUntil([&] { return desk.Screen().DiscPosition() != at_rest; }, 10s);
  game.Tools().Xdotool({"keyup", "alt"});
  if (!started || !turning) return testing::AssertionFailure() << "the disc never started";
  return testing::AssertionSuccess();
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

struct Screen {
  int width;
  int height;
  double ratio;
  bool room_beside;  // for help beside the game, where the game opens: in the middle
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << " x " << s.height << " at ratio " << s.ratio; }

class HelpBesideTheGame : public testing::TestWithParam<Screen> {};

// Guards that help lies wholly on the screen wherever it can (at ratio 1.5 on a 1280 x 1024 screen
// it opened 104 pixels past the left edge): beside the game where there is room, else clear of
// the disc where there is room for that, else over the history panel and as little of the disc as
// it must, below the game's title and menu bars where there is room for that. A window taller
// than the screen (help at ratio 2 on 1024 x 768) starts at its top. The screens with room beside
// the game are those the README names.
TEST_P(HelpBesideTheGame, OpensWhollyOnTheScreenAndClearOfTheDiscWhereThereIsRoom) {
  const auto [width, height, ratio, room_for_help_beside] = GetParam();
  OnTheDesktop desk(true, width, height, ratio);
  ASSERT_EQ(desk.Game().Error(), "");
  ASSERT_TRUE(desk.Ready());
  const WindowId help = desk.OpenHelp();
  ASSERT_NE(help, 0u);
  DesktopGame& game = desk.Game();
  game.SettledClientBox(help);
  const Box help_frame = game.X().FrameBox(help);
  const Box game_frame = game.X().FrameBox(game.Game());
  const Box disc = game.Disc();
  const Box screen{0, 0, width, height};
  if (help_frame.height <= height) {
    EXPECT_TRUE(screen.Contains(help_frame)) << help_frame.x << "," << help_frame.y;
  } else {
    EXPECT_EQ(help_frame.y, 0);
    EXPECT_TRUE(help_frame.x >= 0 && help_frame.Right() <= width) << help_frame.x;
  }
  const bool room_clear_of_disc = help_frame.width <= disc.x || help_frame.width <= width - disc.Right() ||
                                  help_frame.height <= disc.y || help_frame.height <= height - disc.Bottom();
  if (room_clear_of_disc) {
    EXPECT_FALSE(help_frame.Intersects(disc));
  }
  const bool room_beside = game_frame.x >= help_frame.width || width - game_frame.Right() >= help_frame.width;
  EXPECT_EQ(room_beside, room_for_help_beside) << "as the README lists the screens";
  if (room_beside) {
    EXPECT_FALSE(help_frame.Intersects(game_frame)) << "there was room beside the game";
  }
  if (help_frame.Intersects(disc)) {
    EXPECT_LT(help_frame.x, disc.x) << "over the history panel first, then the disc";
  }
  const Box content = game.Content(game.Game(), kGameContentHeight);
  if (help_frame.Intersects(game_frame) && help_frame.height <= height - content.y) {
    EXPECT_GE(help_frame.y, content.y) << "clear of the game's title and menu bars";
  }
  EXPECT_TRUE(OffersNoMaximising(game.X(), game.Game()));
  EXPECT_TRUE(OffersNoMaximising(game.X(), help));
  game.Tools().Screenshot(game.Artifact("help-beside-the-game.png"));
}

INSTANTIATE_TEST_SUITE_P(Screens, HelpBesideTheGame,
                         testing::Values(Screen{1024, 768, 1, false}, Screen{1280, 1024, 1, true},
                                           Screen{1920, 1080, 1, true}, Screen{1280, 1024, 1.25, false},
                                           Screen{1024, 768, 1.5, false}, Screen{1280, 1024, 1.5, false},
                                           Screen{1920, 1080, 1.5, true}, Screen{1920, 1080, 1.75, false},
                                           Screen{1024, 768, 2, false}, Screen{1280, 1024, 2, false},
                                           Screen{1920, 1080, 2, false}),
                         [](const auto& p) {
                           std::string ratio = std::to_string(p.param.ratio);
                           ratio = ratio.substr(0, ratio.find_last_not_of("0.") + 1);
                           std::replace(ratio.begin(), ratio.end(), '.', '_');
                           return std::to_string(p.param.width) + "x" + std::to_string(p.param.height) + "AtRatio" +
                                  ratio;
                         });

class AMenuClosedWithEscape : public testing::TestWithParam<bool> {};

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
  EXPECT_EQ(game.WaitForEnd(0), "") << "Ctrl+Q quits cleanly";
  std::ifstream settings(game.SettingsFile(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(settings), {}), "0010001") << "saved on the way out";
}

INSTANTIATE_TEST_SUITE_P(Desktops, AMenuClosedWithEscape, testing::Values(false, true),
                         [](const auto& p) { return p.param ? "UnderOpenbox" : "OnABareDisplay"; });

}  // namespace
}  // namespace mawarin::e2e
