/*
 * Integration tests that start the whole game through GameProgram, open the help window beside the
 * game window, and check how the two share menus, shortcuts and closing. OpenHelp finds the help
 * window among the open windows, and each test advances the program with Ticks before it acts.
 * Menu state is read through IsEnabled: the game's menus are enabled only while the game window is
 * in front, and FileClose only while help is. Activation comes either from the program's own Show
 * or from the window system through seams, and both paths must hand over the menus.
 */
#include <gtest/gtest.h>

#include "game/HelpWindow.h"
#include "platform/widgets/WidgetsSeams.h"
#include "platform/windows/WindowsSeams.h"
#include "tests/support/GameProgram.h"

namespace mawarin {
namespace {

using test::GameProgram;

// Scans the open windows from index 0 and returns the first that casts to HelpWindow; an empty
// Ref, which tests read as false, means help is not open.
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
  seams::ClickTab(*help->TabPanel1(), 3);
  seams::ActivateByWindowSystem(*program.Window());  // a click on the game window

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

  // The program's own Show brings the game window in front, which must give the menus back just as
  // a window-system activation does.
  program.Window()->Show();
  EXPECT_FALSE(program.IsEnabled("FileClose"));
  EXPECT_TRUE(program.IsEnabled("GameMenuStart"));
}

TEST(HelpBesideTheGame, TheGameGoesOnWhileHelpIsOpen) {
  GameProgram program;
  program.Start();
  program.Ticks(13);
  program.Choose("HelpApp");
  seams::ActivateByWindowSystem(*program.Window());
  // A press and release at the same point in the active game window start a game; three ticks
  // later GameMenuStart is off, which shows the game running with help still open.
  seams::SendMouseDown(*program.Window(), 312, 172);
  seams::SendMouseUp(*program.Window(), 312, 172);
  program.Ticks(3);
  EXPECT_FALSE(program.IsEnabled("GameMenuStart"));  // a game runs
  EXPECT_TRUE(OpenHelp());
}

// Guards that a click on the game window beside help (the window manager makes it the active
// window; the program's own Show is not involved) gives it the menus and the shortcuts.
TEST(HelpBesideTheGame, AClickOnTheGameWindowGivesItTheMenusAndTheShortcuts) {
  GameProgram program;
  program.Start();
  program.Ticks(13);
  ASSERT_TRUE(program.Choose("HelpApp"));
  const Ref<HelpWindow> help = OpenHelp();
  ASSERT_TRUE(program.IsEnabled("FileClose"));

  seams::ActivateByWindowSystem(*program.Window());
  EXPECT_TRUE(program.IsEnabled("GameMenuStart"));
  EXPECT_TRUE(program.IsEnabled("GameMenuThread"));
  EXPECT_FALSE(program.IsEnabled("FileClose"));
  // The W shortcut reaches the game window, where FileClose is disabled, so help must stay open.
  seams::SendKey(*program.Window(), "", 'W');
  EXPECT_TRUE(help->IsOpen()) << "Cmd+W in the game window leaves help open";
  seams::SendKey(*program.Window(), "", 'T');
  program.Tick();
  EXPECT_FALSE(program.IsEnabled("GameMenuStart")) << "Cmd+T started a game";

  seams::ActivateByWindowSystem(*help);
  EXPECT_TRUE(program.IsEnabled("FileClose"));
  EXPECT_FALSE(program.IsEnabled("GameMenuThread"));
  seams::SendKey(*help, "", 'W');
  EXPECT_FALSE(help->IsOpen());
  // With help closed, the game window is the only one left and sits at index 0 again.
  EXPECT_EQ(WindowAt(0), Ref<Window>(program.Window()));
}

TEST(HelpBesideTheGame, TheHelpCommandBringsAMinimisedHelpWindowBackInFront) {
  GameProgram program;
  program.Start();
  program.Ticks(5);
  ASSERT_TRUE(program.Choose("HelpApp"));
  const Ref<HelpWindow> help = OpenHelp();
  seams::ClickTab(*help->TabPanel1(), 4);
  seams::ActivateByWindowSystem(*program.Window());
  seams::MinimiseByWindowSystem(*help);
  ASSERT_FALSE(help->InSight());

  // Choosing help again while it is minimised must reuse the open window, keep its selected page
  // 4, and bring it in front with FileClose enabled.
  ASSERT_TRUE(program.Choose("HelpApp"));
  EXPECT_EQ(OpenHelp(), help) << "the same window, not a new one";
  EXPECT_TRUE(help->InSight());
  EXPECT_EQ(WindowAt(0), Ref<Window>(help));
  EXPECT_EQ(help->TabPanel1()->SelectedPage(), 4);
  EXPECT_TRUE(program.IsEnabled("FileClose"));
}

}  // namespace
}  // namespace mawarin
