// The end of a player's session with the game open: the display dies under it, or the session
// ends it by signal (logout, shutdown, a closed terminal, Ctrl+C). The built program on a private
// display under openbox, a volume chosen by real input in its menu; then the end. The settings of
// the session must be in the file, and the program must end by itself, without a crash.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/DesktopGame.h"
#include "tests/e2e/GameScreen.h"
#include "tests/e2e/ScreenWaits.h"
#include "tests/support/Files.h"

namespace mawarin::e2e {
namespace {

constexpr int kSoundItem = 2;    // ゲーム → 効果音
constexpr int kVolumeStep2 = 2;  // its third item: volume step 2, stored as "C"

struct SessionEnd {
  const char* name;
  std::vector<int> signals;  // none: the X server is killed
  int exit_status;
};

void PrintTo(const SessionEnd& end, std::ostream* out) { *out << end.name; }

class TheSessionEnds : public testing::TestWithParam<SessionEnd> {};

// The game's start button enabled: the program is up and its event loop runs.
bool Ready(DesktopGame& game) {
  GameScreen screen(MAWARIN_RESOURCES_DIR);
  return WaitReady([&]() -> GameScreen& {
    screen.Show(game.X().Grab(game.Content(game.Game(), kGameContentHeight)));
    return screen;
  });
}

TEST_P(TheSessionEnds, WithTheVolumeChosenInTheFileAndACleanExit) {
  const SessionEnd& end = GetParam();
  // Silent: what the program says on the way out is about the settings only.
  DesktopGame game({.window_manager = true,
                    .name = std::string("SessionEnd_") + end.name,
                    .environment = {{"SDL_AUDIODRIVER", "dummy"}}});
  ASSERT_EQ(game.Error(), "");
  ASSERT_TRUE(Ready(game)) << "the start button never became enabled";
  ASSERT_TRUE(game.ChooseSubmenuItem(game.Game(), kGameContentHeight, kGameMenu, kSoundItem, kVolumeStep2));

  if (end.signals.empty()) {
    ASSERT_TRUE(game.KillDisplay());
  } else {
    for (const int signal : end.signals) game.Program().Signal(signal);
  }
  // A display that dies ends the program through _exit, as Qt's plugin would: the leak check at
  // exit never runs there.
  EXPECT_EQ(game.WaitForEnd(end.exit_status), "");
  EXPECT_EQ(test::ReadBytes(game.SettingsFile()), "00C0001") << "the volume chosen is saved";
  const std::string log = test::ReadBytes(game.Artifact("program.log")).value_or("");
  EXPECT_EQ(log.find("mawarin: "), std::string::npos) << log;
}

// The program up, its game ready, on a bare display of its own, with the library that leaks a
// block in front of it; the fixture ends it by SIGTERM when it goes.
void StartWithALeakAndLeaveItRunning() {
  const char* sanitizer_options = std::getenv("ASAN_OPTIONS");
  DesktopGame game({.window_manager = false,
                    .name = "SessionEnd_ALeakReportedAfterSIGTERM",
                    .environment = {{"SDL_AUDIODRIVER", "dummy"},
                                    {"LD_PRELOAD", MAWARIN_LEAK_AT_START},
                                    // The library comes before the sanitizer's runtime.
                                    {"ASAN_OPTIONS", std::string(sanitizer_options ? sanitizer_options : "") +
                                                         ":verify_asan_link_order=0"}}});
  ASSERT_EQ(game.Error(), "");
  ASSERT_TRUE(Ready(game)) << "the start button never became enabled";
}

// Guards the fixtures' check of a program that a test leaves running: ended by SIGTERM as a
// logout ends it, a leak that the check at exit reports fails the test, though nothing in the
// test looked at the program's end.
TEST(ALeakReportedAfterSIGTERM, FailsTheTestThatLeftTheProgramRunning) {
#ifndef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "built without the sanitizers: nothing checks for leaks at exit";
#endif
  EXPECT_NONFATAL_FAILURE(StartWithALeakAndLeaveItRunning(), "LeakSanitizer: detected memory leaks");
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TheSessionEnds,
    testing::Values(SessionEnd{"TheDisplayDies", {}, 1}, SessionEnd{"Logout", {SIGTERM}, 0},
                      SessionEnd{"TheTerminalCloses", {SIGHUP}, 0}, SessionEnd{"CtrlC", {SIGINT}, 0},
                      SessionEnd{"MoreSignalsWhileItSaves", {SIGTERM, SIGINT, SIGHUP, SIGTERM}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace mawarin::e2e
