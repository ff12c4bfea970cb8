// Opens the game's windows as a player meets them, for looking at them.
//
//   mawarin_window_shots <folder>     writes the windows as PNG files into the folder:
//                                     main.png (the game window with its menus, in the middle of
//                                     a game with two-digit figures in the history, the score
//                                     and a record), about.png, about-logo.png (pointer on the
//                                     icon), help-1.png to help-6.png (one per page)
//   mawarin_window_shots --show <page>
//                                     shows the help window on that page with the About box in
//                                     front, until the process is ended (for a screen capture)
//
// The pictures have the screen's device pixels: run it with QT_SCALE_FACTOR=1.5 or 2 for a
// high-DPI screen. The game is played on a fake clock, so every run draws the same game. Runs on
// the settings in $XDG_CONFIG_HOME; point it at a scratch folder.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "game/AboutWindow.h"
#include "game/Appl.h"
#include "game/GameField.h"
#include "game/GameSettings.h"
#include "game/HelpTexts.h"
#include "game/HelpWindow.h"
#include "game/MainWindow.h"
#include "game/Startup.h"
#include "kit/ApplPreferences.h"
#include "platform/windows/MenuCommands.h"
#include "platform/windows/Runtime.h"
#include "platform/clock/ClockSeams.h"
#include "platform/files/FilesSeams.h"
#include "platform/pictures/PicturesSeams.h"
#include "platform/sound/SoundSeams.h"
#include "platform/widgets/WidgetsSeams.h"
#include "platform/windows/WindowsSeams.h"

namespace mawarin {
namespace {

bool Save(const Ref<Picture>& picture, const std::string& path) {
  if (seams::SavePicture(*picture, path)) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

bool Save(Window& window, const std::string& path) { return Save(seams::GrabWindow(window), path); }

// The game window on a fake clock, ticked by hand, and a player who stops the disc a chosen
// number of steps after each mark appears.
class ScriptedGame {
 public:
  ScriptedGame() {
    seams::SetFakeMicroseconds(10'000'000.0);
    seams::SetManualTimers(true);
    seams::SetManualThreads(true);
    seams::SeedRnd(7);
    seams::SetFakePointer(0, 0);
    seams::SetFakeMouseButtonDown(false);
    seams::SetAltKey(false);
    seams::StartRecordingSounds();
    // A record from earlier games.
    ApplPreferences prefs(game_settings::kFileName, game_settings::kCreator);
    prefs.SetData("10641");
    prefs.SetSaveMode(1);
    prefs.Save();
    InitFileTypes();
    MakeDefaultView();
    window_ = implicit::MainWindow();
  }

  MainWindow& Window() const { return *window_; }

  void Tick() {
    seams::AdvanceFakeMicroseconds(32'000.0);
    seams::FireActiveTimers();
  }

  // Starts a game, then plays one stop for each (turns, steps past the mark) pair: the key goes
  // down when the arrow has made that many extra turns and stands that many steps past the
  // mark. Ends with the next stop's mark on show and the disc running.
  void Play(const std::vector<std::pair<int, int>>& stops) {
    for (int i = 0; i < 20; ++i) Tick();
    SelectMenuItem(App()->MenuBar()->FindItem("GameMenuStart"));
    for (const auto& [turns, past] : stops) {
      WaitForMark();
      // The mark first shows 14 steps ahead of the arrow; the disc takes one more step after
      // the key.
      for (int i = 0; i < 13 + 32 * turns + past; ++i) Tick();
      seams::SendKey(Window(), "a");
      while (Window().TheGameField()->IsWheelActive()) Tick();
    }
    WaitForMark();
    for (int i = 0; i < 9; ++i) Tick();
  }

 private:
  // Whether the mark's amber shows on the ring around the disc, in the window's device pixels.
  bool MarkShown() const {
    const Ref<Picture> screen = seams::GrabWindow(Window());
    const double ratio = screen->Width() / static_cast<double>(Window().Width());
    for (int a = 0; a < 256; ++a) {
      const double angle = a * 2.0 * std::numbers::pi / 256.0;
      const double x = 80 + 96 + 56.0 * std::sin(angle);
      const double y = 96 - 56.0 * std::cos(angle);
      const Color c = screen->Graphics()->Pixel(static_cast<std::int32_t>(x * ratio), static_cast<std::int32_t>(y * ratio));
      if (c.Red() > 200 && c.Green() > 120 && c.Blue() < 120) return true;
    }
    return false;
  }

  void WaitForMark() {
    while (!Window().TheGameField()->IsWheelActive()) Tick();
    for (int i = 0; i < 200 && !MarkShown(); ++i) Tick();
  }

  Ref<MainWindow> window_;
};

int WriteShots(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  bool ok = true;
  {
    ScriptedGame game;
    game.Play({{16, 13}, {12, 9}, {0, 0}, {10, 5}, {1, 1}, {11, 4}, {0, 2}, {13, 11}});
    ok = Save(seams::GrabWholeWindow(game.Window()), folder + "/main.png") && ok;
  }
  Ref<HelpWindow> help = implicit::HelpWindow();
  help->Show();
  for (std::int32_t page = 1; page <= kHelpPageCount; ++page) {
    seams::ClickTab(*help->TabPanel1(), page);
    ok = Save(*help, folder + "/help-" + std::to_string(page) + ".png") && ok;
  }
  Ref<AboutWindow> about = implicit::AboutWindow();
  about->Show();
  ok = Save(*about, folder + "/about.png") && ok;
  seams::SendMouseMove(*about, 30, 30);
  ok = Save(*about, folder + "/about-logo.png") && ok;
  return ok ? 0 : 1;
}

int ShowUntilEnded(std::int32_t page) {
  implicit::HelpWindow()->Show();
  implicit::HelpWindow()->TabPanel1()->SelectPage(page);
  App()->AppleAbout_Action();
  return RunEventLoop();
}

}  // namespace
}  // namespace mawarin

int main(int argc, char** argv) {
  using namespace mawarin;
  const bool show = argc == 3 && std::string(argv[1]) == "--show";
  if (argc != 2 && !show) {
    std::fprintf(stderr, "usage: %s <folder> | --show <page>\n", argv[0]);
    return 64;
  }
  // Under xvfb-run there is no session bus, and the audio library would have one started: a child
  // forked from this threaded, sanitizer-built process can hang on the allocator's lock before it
  // gets to start it. The shots need no bus.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  StartRuntime(argc, argv);
  seams::SetResourcesFolder(MAWARIN_RESOURCES_DIR);
  NewAppInstance();
  ApplicationAddMenuHandlers();
  const int result = show ? ShowUntilEnded(std::atoi(argv[2])) : WriteShots(argv[1]);
  Finalize();
  StopRuntime();
  return result;
}
