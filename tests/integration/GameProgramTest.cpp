#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/GameField.h"
#include "game/GameSettings.h"
#include "kit/PictureButton.h"
#include "platform/base/BaseSeams.h"
#include "platform/files/FolderItem.h"
#include "platform/pictures/Graphics.h"
#include "platform/sound/SoundSeams.h"
#include "platform/windows/Runtime.h"
#include "platform/windows/WindowsSeams.h"
#include "tests/support/GameProgram.h"

namespace mawarin {
namespace {

using test::GameProgram;

// What a player sees: whether a mark stands on the ring around the disc. The ring lies between
// the disc's edge and the field's background, so any change there from the background is a mark.
bool MarkShown(GameProgram& program) {
  const Ref<Picture> shot = seams::GrabWindow(*program.Window());
  const Ref<Picture> back = BackPict();
  constexpr double kRingRadius = 57.0;
  for (int a = 0; a < 128; ++a) {
    const double angle = a * 2.0 * M_PI / 128.0;
    const int x = 96 + static_cast<int>(std::lround(kRingRadius * std::sin(angle)));
    const int y = 96 - static_cast<int>(std::lround(kRingRadius * std::cos(angle)));
    if (!(shot->Graphics()->Pixel(80 + x, y) == back->Graphics()->Pixel(x, y))) return true;
  }
  return false;
}

void PressStartButton(GameProgram& program) {
  seams::SendMouseDown(*program.Window(), 312, 172);
  seams::SendMouseUp(*program.Window(), 312, 172);
}

// Waits for the mark, then presses a key so that the disc stops after the given number of steps
// from the placing of the mark: it is first seen after the first step, and a key press stops the
// disc one step later, at the next tick.
void StopAfterSteps(GameProgram& program, int steps) {
  // The mark of the stop before stays until the disc starts again.
  for (int guard = 0; MarkShown(program); ++guard) {
    ASSERT_LT(guard, 100) << "the last mark stayed";
    program.Tick();
  }
  for (int guard = 0; !MarkShown(program); ++guard) {
    ASSERT_LT(guard, 300) << "no mark appeared";
    program.Tick();
  }
  program.Ticks(steps - 2);
  program.PressKey();
}

void WaitUntilReady(GameProgram& program) {
  for (int guard = 0; !program.IsEnabled("GameMenuStart"); ++guard) {
    ASSERT_LT(guard, 400) << "the game did not end";
    program.Tick();
  }
}

int PointsAfterSteps(int steps) {
  const int turns = (steps + 1) / 32;
  const int offset = ((steps - 15) % 32 + 32) % 32;
  const int error = std::min(offset, 32 - offset);
  return std::max(0, 10 - 2 * turns - 3 * error);
}

int HitSounds() {
  const auto played = seams::RecordedSounds();
  return static_cast<int>(std::count_if(played.begin(), played.end(), [](const auto& s) { return s.name == "HitSnd.wav"; }));
}

TEST(GameProgram, FirstStartMakesTheDefaultsAndEnablesTheButtonInTheTenthTick) {
  GameProgram program;
  program.Start();
  EXPECT_EQ(program.Data(), "10001");
  EXPECT_EQ(program.Window()->TheGamePanelR()->GetRecord(), 0);
  EXPECT_FALSE(program.Clock()->RefThreadMode());
  EXPECT_EQ(program.Clock()->RefStatus(), PeriodicTimer::kRunningOnTimer);
  EXPECT_EQ(App()->ItsSoundPlayer->RefVolume(), 0);

  program.Ticks(3);  // swallowed by the clock
  for (int tick = 1; tick <= 9; ++tick) {
    program.Tick();
    EXPECT_FALSE(program.Window()->StartButton()->RefButtonEnable()) << "tick " << tick;
    EXPECT_FALSE(program.IsEnabled("GameMenuStart")) << "tick " << tick;
  }
  program.Tick();
  EXPECT_TRUE(program.Window()->StartButton()->RefButtonEnable());
  EXPECT_TRUE(program.IsEnabled("GameMenuStart"));

  program.Close();
  EXPECT_EQ(program.FileBytes(), "0010001");
}

TEST(GameProgram, AGameOfExactStopsScoresOneHundredAndIsSavedAsTheRecord) {
  GameProgram program;
  program.Start();
  program.Ticks(13);
  PressStartButton(program);
  program.Tick();
  EXPECT_FALSE(program.Window()->StartButton()->RefButtonEnable()) << "a started game disables the button";
  for (int stop = 1; stop <= 10; ++stop) StopAfterSteps(program, 15);
  WaitUntilReady(program);
  EXPECT_EQ(HitSounds(), 10);
  EXPECT_EQ(program.Window()->TheGamePanelR()->GetRecord(), 100);
  EXPECT_EQ(program.Data(), "10001") << "the record reaches the data only when the window closes";

  program.Close();
  EXPECT_EQ(WindowCount(), 0);
  EXPECT_EQ(program.FileBytes(), "0011001");
}

TEST(GameProgram, MissesScoreByTheFormula) {
  const std::vector<int> stops = {15, 16, 17, 20, 47, 46, 14, 31, 30, 79};
  int expected = 0;
  for (int steps : stops) expected += PointsAfterSteps(steps);

  GameProgram program;
  program.StoreSettings("C0121");
  program.Start();
  program.Ticks(13);
  ASSERT_TRUE(program.Choose("GameMenuStart"));
  for (int steps : stops) StopAfterSteps(program, steps);
  WaitUntilReady(program);
  EXPECT_EQ(HitSounds(), 3);  // the three exact stops
  EXPECT_EQ(program.Window()->TheGamePanelR()->GetRecord(), std::max(expected, 12));

  program.Close();
  EXPECT_EQ(program.FileBytes(), "00C0" + std::to_string(expected) + "1");
}

TEST(GameProgram, HighSpeedItemSwitchesTheClockAndIsStored) {
  GameProgram program;
  program.Start();
  program.Ticks(20);
  RunMenuEnablingPass();
  EXPECT_FALSE(App()->MenuBar()->FindItem("GameMenuThread")->Checked());

  ASSERT_TRUE(program.Choose("GameMenuThread"));
  EXPECT_TRUE(program.Clock()->RefThreadMode());
  EXPECT_EQ(program.Clock()->RefStatus(), PeriodicTimer::kRunningOnThread);
  EXPECT_EQ(program.Data().substr(4), "2");
  RunMenuEnablingPass();
  EXPECT_TRUE(App()->MenuBar()->FindItem("GameMenuThread")->Checked());
  program.Ticks(40);  // the game runs on the worker: it can still be started and played
  EXPECT_TRUE(program.IsEnabled("GameMenuStart"));

  ASSERT_TRUE(program.Choose("GameMenuThread"));
  EXPECT_FALSE(program.Clock()->RefThreadMode());
  EXPECT_EQ(program.Clock()->RefStatus(), PeriodicTimer::kRunningOnTimer);
  EXPECT_EQ(program.Data().substr(4), "1");
  RunMenuEnablingPass();
  EXPECT_FALSE(App()->MenuBar()->FindItem("GameMenuThread")->Checked());
}

TEST(GameProgram, StartItemIsEnabledOnlyWhileTheSequencerIsReady) {
  GameProgram program;
  program.Start();
  program.Ticks(3 + 10);  // three swallowed ticks, then ready in the tenth
  EXPECT_TRUE(program.IsEnabled("GameMenuStart"));
  ASSERT_TRUE(program.Choose("GameMenuStart"));
  program.Tick();
  EXPECT_FALSE(program.IsEnabled("GameMenuStart"));
  EXPECT_FALSE(program.Choose("GameMenuStart"));
  EXPECT_FALSE(program.Window()->StartButton()->RefButtonEnable());
}

TEST(GameProgram, ClosingWithoutChangesLeavesTheFileAlone) {
  GameProgram program;
  program.StoreSettings("E0451");
  struct stat before {};
  ASSERT_EQ(::stat(program.PrefsFile().c_str(), &before), 0);
  program.Start();
  program.Ticks(50);
  program.Close();
  struct stat after {};
  ASSERT_EQ(::stat(program.PrefsFile().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(program.FileBytes(), "00E0451");
}

TEST(GameProgram, StoredSettingsStartInThreadModeAtTheSoftestStep) {
  GameProgram program;
  program.StoreSettings("I0992");
  program.Start();
  EXPECT_TRUE(program.Clock()->RefThreadMode());
  EXPECT_EQ(program.Clock()->RefStatus(), PeriodicTimer::kRunningOnThread);
  EXPECT_EQ(App()->ItsSoundPlayer->RefVolume(), 8);
  EXPECT_EQ(program.Window()->TheGamePanelR()->GetRecord(), 99);
  RunMenuEnablingPass();
  EXPECT_TRUE(App()->MenuBar()->FindItem("GameMenuThread")->Checked());
  EXPECT_TRUE(App()->MenuBar()->FindItem("GameMenuSoundVol", 8)->Checked());
  program.Ticks(1 + 3 + 10);  // the worker's first turn, three swallowed ticks, ready in the tenth
  EXPECT_TRUE(program.IsEnabled("GameMenuStart"));
}

TEST(GameProgram, AForeignFileOfTheSameNameIsLeftUntouched) {
  GameProgram program;
  std::filesystem::create_directories(program.PrefsFolder());
  const std::string foreign = "not ours at all";
  {
    std::ofstream(program.PrefsFile(), std::ios::binary) << foreign;
  }
  auto file = New<FolderItem>(program.PrefsFile().string());
  file->SetMacType("TEXT");
  file->SetMacCreator("ttxt");

  program.Start();
  program.Ticks(5);
  program.Close();
  EXPECT_EQ(program.FileBytes(), foreign);
  std::ifstream ours(program.PrefsFolder() / (std::string(game_settings::kFileName) + "_1"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(ours), {}), "0010001");
}

// Without a folder for its settings the game keeps its sound player and plays as always, says once
// that nothing will be saved, and touches nothing.
TEST(GameProgram, WithoutAPreferencesFolderTheGamePlaysOnAndSavesNothing) {
  GameProgram program;
  const std::string blocker = "a file where the settings folder should be";
  {
    std::ofstream(program.PrefsFolder(), std::ios::binary) << blocker;
  }
  const int reported = seams::ReportedExceptionCount();
  program.Start();
  EXPECT_EQ(seams::ReportedExceptionCount(), reported + 1) << "said once, at the start";
  ASSERT_TRUE(App()->ItsSoundPlayer);

  program.Ticks(3 + 30);  // a second of ticks with nothing to play: the silent sound keeps the device awake
  const auto played = seams::RecordedSounds();
  EXPECT_NE(std::find_if(played.begin(), played.end(), [](const auto& s) { return s.name == "SilenceSnd.wav"; }),
            played.end());
  EXPECT_TRUE(program.IsEnabled("GameMenuStart"));
  RunMenuEnablingPass();
  EXPECT_TRUE(App()->MenuBar()->FindItem("GameMenuSoundVol", 4)->Enabled());
  EXPECT_TRUE(SelectMenuItem(App()->MenuBar()->FindItem("GameMenuSoundVol", 4)));
  EXPECT_EQ(App()->ItsSoundPlayer->RefVolume(), 4);

  program.Close();
  EXPECT_EQ(seams::ReportedExceptionCount(), reported + 1) << "nothing more at the end";
  std::ifstream left(program.PrefsFolder(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(left), {}), blocker);
}

TEST(GameProgram, QuitItemClosesTheWindowBeforeTheSettingsAreSaved) {
  GameProgram program;
  program.StoreSettings("A0001");
  program.Start();
  program.Ticks(13);
  PressStartButton(program);
  StopAfterSteps(program, 15);
  for (int stop = 2; stop <= 10; ++stop) StopAfterSteps(program, 16);
  WaitUntilReady(program);
  ASSERT_TRUE(program.Choose("FileQuit"));
  EXPECT_EQ(WindowCount(), 0);
  EXPECT_EQ(program.FileBytes(), "00A0731");  // 10 + 9 x 7
}

// A record beaten and a volume chosen, as the end of a session finds them.
void BeatTheRecordAndChooseAVolume(GameProgram& program) {
  program.Start();
  program.Ticks(13);
  PressStartButton(program);
  for (int stop = 1; stop <= 10; ++stop) StopAfterSteps(program, 15);
  WaitUntilReady(program);
  ASSERT_TRUE(SelectMenuItem(App()->MenuBar()->FindItem("GameMenuSoundVol", 2)));
  ASSERT_EQ(program.Window()->TheGamePanelR()->GetRecord(), 100);
}

// Where the desktop's session manager asks for a save before the logout, the program saves then
// what quitting would save, and plays on.
TEST(GameProgram, SessionManagersSaveRequestSavesTheRecordAndTheVolume) {
  GameProgram program;
  BeatTheRecordAndChooseAVolume(program);
  seams::RequestSessionSave();
  EXPECT_EQ(program.FileBytes(), "00C1001");
  ASSERT_TRUE(program.Window());
  program.Ticks(10);
  EXPECT_TRUE(program.IsEnabled("GameMenuStart")) << "the game goes on";
  program.Close();
  EXPECT_EQ(program.FileBytes(), "00C1001");
}

// A logout (SIGTERM) quits as the Quit item does: the record beaten in the session is saved with
// the volume chosen.
TEST(GameProgram, ALogoutSignalQuitsWithTheSaveOfTheQuitItem) {
  GameProgram program;
  BeatTheRecordAndChooseAVolume(program);
  seams::AtNextLoopTurn([] { ::raise(SIGTERM); });
  EXPECT_EQ(RunEventLoop(), 0);
  EXPECT_EQ(WindowCount(), 0);
  EXPECT_EQ(program.FileBytes(), "00C1001");
}

}  // namespace
}  // namespace mawarin
