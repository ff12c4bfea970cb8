#include <gtest/gtest.h>

#include "game/HelpWindow.h"
#include "tests/support/GameProgram.h"

namespace mawarin {
namespace {

using testing::GameProgram;

Ref<HelpWindow> OpenHelp() {
  for (int i = 0; i < WindowCount(); ++i) {
    if (Ref<HelpWindow> help = RefCast<HelpWindow>(WindowAt(i))) return help;
  }
  return {};
}

TEST(HelpBesideTheGame, ClosingTheGameWindowClosesHelpAndEndsTheProgram) {
  GameProgram program;
  program.Start();
  program.Ticks(5);
  ASSERT_TRUE(program.Choose("HelpApp"));
  const Ref<HelpWindow> help = OpenHelp();
  ASSERT_TRUE(help);
  testing::ClickTab(*help->TabPanel1(), 3);
  program.Window()->Show();  // the game in front, as after a click on it

  program.Close();
  EXPECT_FALSE(help->IsOpen());
  EXPECT_EQ(WindowCount(), 0);
  EXPECT_TRUE(App()->HasClosed());
  EXPECT_EQ(program.FileBytes(), "0010001");  // the application's close saved the settings
}

TEST(HelpBesideTheGame, TheMenusFollowTheWindowInFront) {
  GameProgram program;
  program.Start();
  program.Ticks(13);  // the sequencer is ready
  ASSERT_TRUE(program.IsEnabled("GameMenuStart"));
  EXPECT_FALSE(program.IsEnabled("FileClose"));

  program.Choose("HelpApp");
  EXPECT_TRUE(program.IsEnabled("FileClose"));
  EXPECT_FALSE(program.IsEnabled("GameMenuStart"));
  EXPECT_FALSE(program.IsEnabled("GameMenuThread"));

  program.Window()->Show();
  EXPECT_FALSE(program.IsEnabled("FileClose"));
  EXPECT_TRUE(program.IsEnabled("GameMenuStart"));
}

TEST(HelpBesideTheGame, TheGameGoesOnWhileHelpIsOpen) {
  GameProgram program;
  program.Start();
  program.Ticks(13);
  program.Choose("HelpApp");
  program.Window()->Show();
  testing::SendMouseDown(*program.Window(), 312, 172);
  testing::SendMouseUp(*program.Window(), 312, 172);
  program.Ticks(3);
  EXPECT_FALSE(program.IsEnabled("GameMenuStart"));  // a game runs
  EXPECT_TRUE(OpenHelp());
}

}  // namespace
}  // namespace mawarin
