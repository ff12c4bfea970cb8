#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/GameSettings.h"
#include "harness/ProgramEnd.h"
#include "tests/support/ChildRun.h"
#include "tests/support/Files.h"
#include "tests/support/TempConfigHome.h"

namespace mawarin {
namespace {

struct DisplayLossCase {
  const char* name;
  const char* report;  // the game child's --lose-display argument
  const char* said;    // the start of the plugin's own line, which the player reads once
};

void PrintTo(const DisplayLossCase& c, std::ostream* out) { *out << c.report; }

class DisplayLoss : public testing::TestWithParam<DisplayLossCase> {};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// When the display goes away (the X server killed, the Wayland compositor gone or the connection
// broken by a protocol error), the program saves as the Quit item does, keeping a volume chosen
// and a record beaten in that session, and ends with the status Qt's platform plugin gives:
// exit(1) on X11, whose teardown would crash, and _exit(1) on Wayland, from a thread of its own.
// The plugin's line reaches the player once, though Wayland's main thread says it again. The
// game child loses its display as the plugins report it.
TEST_P(DisplayLoss, TheProgramSavesAsTheQuitItemDoesAndEndsAsThePluginWould) {
  const DisplayLossCase& c = GetParam();
  test::TempConfigHome home;
  const std::filesystem::path output = home.Home() / "game.out";
  harness::ChildProcess child = test::StartProgram({MAWARIN_GAME_CHILD, "40", "2", "--lose-display", c.report},
                                                   {{"QT_QPA_PLATFORM", "offscreen"}}, output);
  ASSERT_NE(child.Pid(), 0);
  // Ended through exit or _exit in the middle of the run: the leak check at exit does not run.
  EXPECT_EQ(harness::EndProblems(child.Wait(), 1, output), "");
  const std::string said = test::ReadBytes(output).value_or("");
  EXPECT_EQ(test::ReadBytes(home.Config() / game_settings::kFileName), "00C0001") << said;
  EXPECT_EQ(Count(said, c.said), 1u) << "said once: " << said;
  EXPECT_EQ(said.find("mawarin: "), std::string::npos) << "nothing went wrong: " << said;
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, DisplayLoss,
    testing::Values(DisplayLossCase{"X11", "x11", "The X11 connection broke"},
                    DisplayLossCase{"WaylandCompositorGone", "wayland", "The Wayland connection broke"},
                    DisplayLossCase{"WaylandSaidOnBothThreads", "wayland-both", "The Wayland connection broke"},
                    DisplayLossCase{"WaylandProtocolError", "wayland-error",
                                    "The Wayland connection experienced a fatal error"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace mawarin
