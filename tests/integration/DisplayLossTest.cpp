#include <gtest/gtest.h>

#include <string>

#include "game/GameSettings.h"
#include "tests/support/ChildRun.h"
#include "tests/support/Files.h"
#include "tests/support/TempConfigHome.h"

namespace mawarin {
namespace {

// When the display goes away (the X server killed, the Wayland compositor gone), the program saves
// as the Quit item does, keeping a volume chosen and a record beaten in that session, and ends with
// the status Qt's platform plugin gives: exit(1) on X11, whose teardown would crash, and _exit(1)
// on Wayland, from a thread of its own. The game child loses its display as the plugins report it.
TEST(DisplayLoss, TheProgramSavesAsTheQuitItemDoesAndEndsAsThePluginWould) {
  for (const char* plugin : {"x11", "wayland"}) {
    SCOPED_TRACE(plugin);
    test::TempConfigHome home;
    const test::Outcome o =
        test::RunProgram({MAWARIN_GAME_CHILD, "40", "2", "--lose-display", plugin}, {{"QT_QPA_PLATFORM", "offscreen"}},
                         home.Home() / "game.out");
    EXPECT_TRUE(o.exited) << "no crash: " << o.output;
    EXPECT_EQ(o.code, 1) << o.output;
    EXPECT_EQ(test::ReadBytes(home.Config() / game_settings::kFileName), "00C0001") << o.output;
    EXPECT_EQ(o.output.find("mawarin: "), std::string::npos) << "nothing went wrong: " << o.output;
  }
}

}  // namespace
}  // namespace mawarin
