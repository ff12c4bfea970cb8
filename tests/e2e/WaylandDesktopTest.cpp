// The built program on a Wayland compositor (Weston nested in Xvfb): natively, where no X server
// is named, played and quit with real pointer and key input, its windows maximised and minimised
// from the title bars Qt draws there; and on a session that names both, where it runs through X11.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "harness/WaitUntil.h"
#include "tests/e2e/ScreenWaits.h"
#include "tests/e2e/WaylandGame.h"

namespace mawarin::e2e {
namespace {

using namespace std::chrono_literals;
using harness::WaitUntil;

// Qt's title bar on Wayland: its minimise button's middle, from the frame's right edge; where
// the title may run, from the frame's left edge (past the icon) to the buttons.
constexpr int kMinimiseFromRight = 63;
constexpr int kTitleFromLeft = 35;
constexpr int kButtonsFromRight = 77;
// "まわりんについて": eight glyphs of 14 pixels, cut after six where the bar is too short.
constexpr int kWholeAboutTitle = 8 * 14 - 6;
const WindowLook kAboutBox = FramedContent("the About box", 80);

std::string TestName() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class NativelyOnWayland : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(game_.Error(), "");
    ASSERT_TRUE(WaitReady(look_)) << "the start button never became enabled";
  }

  // The start button, the disc's field (away from the ring) and the game's title bar.
  bool ClickStart() {
    const Box c = game_.Content();
    return game_.Click(c.x + GameScreen::kButtonLeft + GameScreen::kButtonWidth / 2,
                       c.y + GameScreen::kButtonTop + GameScreen::kButtonHeight / 2);
  }
  bool ClickDisc() {
    const Box c = game_.Content();
    return game_.Click(c.x + 80 + 96, c.y + 96);
  }
  bool NextMark() {
    return WaitUntil([&] { return !game_.Look().MarkShown(); }, 10s) &&
           WaitUntil([&] { return game_.Look().MarkShown(); }, 15s);
  }
  // The disc turns: drawn at another place within a few seconds.
  bool Turning() {
    const int first = game_.Look().DiscPosition();
    return WaitUntil([&] { return game_.Look().DiscPosition() != first; }, 5s);
  }
  bool Running() { return game_.Program().Running(); }

  WaylandGame game_{{.name = TestName()}};
  Look look_ = [this]() -> GameScreen& { return game_.Look(); };
};

TEST_F(NativelyOnWayland, StopsByClickAndByKeyAndSavesTheSettingsOnCtrlQ) {
  ASSERT_TRUE(ClickStart());
  ASSERT_TRUE(WaitGameStarted(look_)) << "the start button starts a game";
  ASSERT_TRUE(NextMark()) << "no mark showed";
  ASSERT_TRUE(Turning());
  ASSERT_TRUE(ClickDisc());
  EXPECT_TRUE(WaitDiscStopped(look_)) << "the click stopped the disc";
  EXPECT_TRUE(WaitUntil([&] { return game_.Look().HistoryLineFilled(1); }, 5s));

  ASSERT_TRUE(NextMark()) << "no second mark showed";
  ASSERT_TRUE(Turning());
  ASSERT_TRUE(game_.Key("space"));
  EXPECT_TRUE(WaitDiscStopped(look_)) << "the key stopped the disc";
  EXPECT_TRUE(WaitUntil([&] { return game_.Look().HistoryLineFilled(2); }, 5s));

  ASSERT_TRUE(game_.Key("ctrl+q"));
  EXPECT_EQ(game_.WaitForEnd(0), "") << "Ctrl+Q quits cleanly";
  EXPECT_EQ(ReadFile(game_.SettingsFile()), "0010001") << "saved on the way out";
}

// Qt's title bar offers maximise on every window there; a maximised window must take the
// compositor's size exactly, which the fixed-size game cannot: it shows at its size in the middle.
TEST_F(NativelyOnWayland, MaximisingTheGameOrHelpLeavesTheGamePlaying) {
  const Box content = game_.Content();
  ASSERT_TRUE(game_.ClickMaximise(game_.Frame(content)));
  ASSERT_TRUE(WaitUntil([&] { return game_.FindContent(1s) && game_.Content().x != content.x; }, 10s))
      << "the game moved into the maximised window";
  ASSERT_TRUE(Running());
  const harness::Box output = game_.Compositor().Output();
  const Box centred = game_.Content();
  EXPECT_LE(std::abs(centred.x + centred.width / 2 - (output.x + output.width / 2)), 4) << "in the middle";
  game_.Tools().Screenshot(game_.Artifact("game-maximised.png"));

  // The same button restores it.
  ASSERT_TRUE(game_.ClickMaximise(game_.MaximisedFrame()));
  ASSERT_TRUE(WaitUntil([&] { return game_.FindContent(1s) && game_.Content().x != centred.x; }, 10s))
      << "restored";
  const Box frame = game_.Frame(game_.Content());
  EXPECT_EQ(frame.height, game_.Frame(content).height) << "at its own size";

  // Help opens; a game starts; help, maximised over the playing game, and back. Help's title and
  // menu bar are the game's.
  ASSERT_TRUE(game_.ChooseMenuItem(frame, game_.Content(), kHelpMenu, kHelpHelp));
  const WindowLook help_window{"the help window", frame.height - kGameContentHeight + kHelpContentHeight};
  const std::optional<Box> help = game_.FindWindow(help_window);
  ASSERT_TRUE(help.has_value()) << "help did not open: no " << Describe(help_window) << " in sight";
  // The compositor places help (Weston over the start button): a click on the disc brings the
  // game forward, with no mark on show it does nothing else.
  game_.Tools().Screenshot(game_.Artifact("help-open.png"));
  ASSERT_TRUE(ClickDisc());
  ASSERT_TRUE(game_.Key("ctrl+t"));
  ASSERT_TRUE(WaitGameStarted(look_));
  game_.Tools().Screenshot(game_.Artifact("game-started.png"));
  ASSERT_TRUE(Turning());

  ASSERT_TRUE(game_.ClickMaximise(*help));
  ASSERT_TRUE(WaitUntil([&] { return !game_.FindContent(200ms); }, 10s)) << "help covers the output";
  game_.Tools().Screenshot(game_.Artifact("help-maximised.png"));
  ASSERT_TRUE(Running());
  ASSERT_TRUE(game_.ClickMaximise(game_.MaximisedFrame()));
  ASSERT_TRUE(game_.FindContent(10s)) << "help restored, the game in sight again";
  EXPECT_TRUE(Turning()) << "the game went on";
  ASSERT_TRUE(game_.Key("ctrl+w"));
  EXPECT_TRUE(Running());
}

// Qt's title bar there gives the About box minimise, maximise and close buttons. Its title shows
// whole; minimised, the box comes straight back, since nothing would ever say when it is back and
// the game it blocks would wait with no box in sight.
TEST_F(NativelyOnWayland, TheAboutBoxShowsItsWholeTitleAndComesBackWhenMinimised) {
  const Box frame = game_.Frame(game_.Content());
  ASSERT_TRUE(game_.ChooseMenuItem(frame, game_.Content(), kHelpMenu, kHelpAbout));
  // The compositor puts the box over the window it belongs to.
  const std::optional<Box> box = game_.FindWindow(kAboutBox);
  game_.Tools().Screenshot(game_.Artifact("about-box.png"));
  ASSERT_TRUE(box.has_value()) << "no " << Describe(kAboutBox) << " in sight";

  // The title's ink between the icon and the buttons.
  const harness::ScreenImage bar =
      game_.X().Grab({box->x + kTitleFromLeft, box->y + 4, box->width - kTitleFromLeft - kButtonsFromRight, 22});
  int first = -1;
  int last = -1;
  for (int x = 0; x < bar.Width(); ++x) {
    for (int y = 0; y < bar.Height(); ++y) {
      if (bar.At(x, y).Luminance() >= 128) continue;
      if (first < 0) first = x;
      last = x;
    }
  }
  EXPECT_GE(last - first + 1, kWholeAboutTitle) << "the title is cut";
  EXPECT_LT(last, bar.Width() - 4) << "the title runs into the buttons";

  ASSERT_TRUE(game_.Click(box->Right() - kMinimiseFromRight, box->y + 15));
  ASSERT_TRUE(game_.FindWindow(kAboutBox).has_value()) << "the box did not come back: no " << Describe(kAboutBox);
  ASSERT_TRUE(Running());
  ASSERT_TRUE(game_.Key("space"));
  ASSERT_TRUE(WaitUntil([&] { return !game_.FindWindow(kAboutBox, 300ms); }, 10s))
      << "a key closes the box: " << Describe(kAboutBox) << " still in sight";
  ASSERT_TRUE(ClickDisc());
  ASSERT_TRUE(game_.Key("ctrl+t"));
  EXPECT_TRUE(WaitGameStarted(look_)) << "the game answers again";
}

// A compositor that crashes, or a session that ends, takes the connection with it mid-game: the
// program saves the session's settings and ends by itself, without a crash.
TEST_F(NativelyOnWayland, TheCompositorGoingAwayMidGameSavesTheSettings) {
  ASSERT_TRUE(ClickDisc());
  ASSERT_TRUE(game_.Key("ctrl+t"));
  ASSERT_TRUE(WaitGameStarted(look_));
  ASSERT_TRUE(Turning());
  game_.Compositor().Kill();
  // Ended through _exit, as Qt's plugin would end it: the leak check at exit never runs there.
  EXPECT_EQ(game_.WaitForEnd(1), "");
  EXPECT_EQ(ReadFile(game_.SettingsFile()), "0010001") << "saved on the way out";
  const std::string log = ReadFile(game_.Artifact("program.log"));
  const std::string said = "The Wayland connection broke";
  ASSERT_NE(log.find(said), std::string::npos) << log;
  EXPECT_EQ(log.find(said, log.find(said) + 1), std::string::npos) << "said once: " << log;
}

// Guards the program's end natively on Wayland. At the first window it decorates, Qt's Wayland
// plugin initialises EGL, which loads a GL driver (Mesa's software one here, with LLVM) that the
// program never draws with; Qt's teardown used to unload it inside main, and a block that the
// driver keeps in its globals (Mesa's, on AMD's processors) was then reported as a leak under no
// module's name. The dynamic loader's own account shows on any processor whether the driver,
// where one was loaded, was kept to the end.
TEST(NativelyOnWaylandInTheLoadersAccount, AGraphicsDriverStaysLoadedUntilTheProgramEnds) {
  WaylandGame game({.name = TestName(), .environment = {{"LD_DEBUG", "files"}}});
  ASSERT_EQ(game.Error(), "");
  const Look look = [&]() -> GameScreen& { return game.Look(); };
  ASSERT_TRUE(WaitReady(look));
  const Box c = game.Content();
  ASSERT_TRUE(game.Click(c.x + 80 + 96, c.y + 96)) << "the game window in front";
  ASSERT_TRUE(game.Key("ctrl+q"));
  EXPECT_EQ(game.WaitForEnd(0), "") << "Ctrl+Q quits cleanly";

  std::istringstream log(ReadFile(game.Artifact("program.log")));
  for (std::string line; std::getline(log, line);) {
    if (line.find("/dri/") == std::string::npos) continue;
    EXPECT_EQ(line.find("destroying link map"), std::string::npos) << "a driver unloaded before the end: " << line;
  }
}

// GNOME and Plasma offer an X server beside Wayland (XWayland): there the program runs through
// X11, where it places, raises and decorates its windows as the game needs.
TEST(OnAWaylandSessionWithAnXServer, TheGameRunsThroughX11) {
  WaylandGame game({.name = TestName(), .x_display_too = true});
  ASSERT_EQ(game.Error(), "");
  XClient::WindowId window = 0;
  ASSERT_TRUE(WaitUntil([&] { return (window = game.X().FindWindow(kGameTitle)) != 0 && game.X().Viewable(window); },
                        30s))
      << "no game window on the X display";
  EXPECT_EQ(game.X().ClientBox(window).width, GameScreen::kWidth);
  EXPECT_TRUE(game.Program().Running());
}

}  // namespace
}  // namespace mawarin::e2e
