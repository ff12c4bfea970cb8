// Runs the whole game offscreen, as a player would for a moment, so that a test can run it as
// another user or in a settings folder it has prepared: the start-up, some ticks of the game
// clock (on a fake clock), optionally a choice of volume, then the close box, and the end.
//
//   mawarin_game_child <ticks> [<volume item> [--lose-display x11|wayland|wayland-both|wayland-error]]
//
// With --lose-display the display goes away, as the platform plugin reports it, in place of the
// close box: the program ends there, as the plugin ends it. wayland-both: the main thread says
// it too; wayland-error: the plugin reports a fatal error of the connection rather than its end.
//
// Settings come from $XDG_CONFIG_HOME. Standard output gets one line "played <name>" for each
// sound the game played, then "reported <n>", the number of problems it reported on standard
// error. Exits 0.

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "game/Appl.h"
#include "game/MainWindow.h"
#include "game/Startup.h"
#include "kit/SoundPlayer.h"
#include "platform/base/HandlerBoundary.h"
#include "platform/windows/MenuCommands.h"
#include "platform/windows/Runtime.h"
#include "platform/base/BaseSeams.h"
#include "platform/clock/ClockSeams.h"
#include "platform/files/FilesSeams.h"
#include "platform/sound/SoundSeams.h"
#include "platform/windows/WindowsSeams.h"
#include "platform/windows/Window.h"

int main(int argc, char** argv) {
  using namespace mawarin;
  const std::map<std::string, seams::DisplayLossReport> reports = {
      {"x11", seams::DisplayLossReport::kX11},
      {"wayland", seams::DisplayLossReport::kWaylandBroke},
      {"wayland-both", seams::DisplayLossReport::kWaylandBrokeOnBothThreads},
      {"wayland-error", seams::DisplayLossReport::kWaylandFatalError}};
  const bool lose_display = argc == 5 && std::string(argv[3]) == "--lose-display" && reports.count(argv[4]) != 0;
  if (argc != 2 && argc != 3 && !lose_display) {
    std::fprintf(stderr, "usage: %s <ticks> [<volume item> [--lose-display x11|wayland|wayland-both|wayland-error]]\n",
                 argv[0]);
    return 64;
  }
  const int ticks = std::atoi(argv[1]);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Its sounds are only recorded: an audio device it cannot find would be one more report.
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  StartRuntime(argc, argv);
  seams::SetResourcesFolder(MAWARIN_RESOURCES_DIR);
  seams::SetFakeMicroseconds(10'000'000.0);
  seams::SetManualTimers(true);
  seams::SetManualThreads(true);
  seams::StartRecordingSounds();

  RunHandler("start-up", [] { Startup(); });
  for (int tick = 0; tick < ticks; ++tick) {
    seams::AdvanceFakeMicroseconds(32'000.0);
    seams::FireActiveTimers();
  }
  if (argc >= 3) SelectMenuItem(App()->MenuBar()->FindItem("GameMenuSoundVol", std::atoi(argv[2])));
  if (lose_display) {
    seams::LoseDisplay(reports.at(argv[4]));
    RunEventLoop();
  }
  if (Ref<Window> window = WindowAt(0)) seams::ClickCloseBox(*window);

  for (const seams::PlayedSound& sound : seams::RecordedSounds()) std::printf("played %s\n", sound.name.c_str());
  std::printf("reported %d\n", seams::ReportedExceptionCount());
  Finalize();
  StopRuntime();
  return 0;
}
