// Plays one whole game of the built program on a private X display, as a player does: real mouse
// and key events through xdotool, the screen read back from the X server. Then closes the window
// through the window system and checks the settings file the program left.
//
//   mawarin_e2e_driver [--window-manager] [--display-dies] <program> <resources-folder>
//                      <artifact-folder>
//
// With --window-manager the display runs openbox, as a player's desktop does. With
// --display-dies the X server is killed after the game in place of the close: the record of the
// game must be saved all the same. With
// QT_SCALE_FACTOR set (1.5, 2) the program draws at that screen ratio: the driver reads the screen
// through it, making its own pictures at the same ratio, and checks that the pointer's cursor
// comes at the ratio with its hot spot on the drawing's point. Exits 0 when every check holds;
// prints what failed otherwise.

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "game/GameSettings.h"
#include "harness/ChildProcess.h"
#include "harness/TempFolder.h"
#include "harness/VirtualDisplay.h"
#include "harness/WaitUntil.h"
#include "harness/XClient.h"
#include "harness/XTools.h"
#include "platform/pictures/MouseCursor.h"
#include "platform/pictures/Picture.h"
#include "platform/windows/Runtime.h"
#include "tests/e2e/DriverChecks.h"
#include "tests/e2e/GameScreen.h"
#include "tests/e2e/ProgramWindow.h"
#include "tests/support/Files.h"
#include "tests/support/RuntimeFolder.h"

namespace mawarin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::Check;
using e2e::FailedChecks;
using e2e::GameScreen;
using harness::WaitUntil;

// The pointer's cursor as the X server shows it now: its size and hot spot, and whether the
// drawing covers the hot spot.
struct PointerCursor {
  int width = 0;
  int height = 0;
  int hot_x = -1;
  int hot_y = -1;
  bool drawn_at_hot_spot = false;
};

PointerCursor ReadPointerCursor(const std::string& display_name) {
  PointerCursor cursor;
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return cursor;
  if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
    cursor = {image->width, image->height, image->xhot, image->yhot, false};
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = image->xhot + dx;
        const int y = image->yhot + dy;
        if (x < 0 || y < 0 || x >= image->width || y >= image->height) continue;
        if (((image->pixels[y * image->width + x] >> 24) & 255) >= 128) cursor.drawn_at_hot_spot = true;
      }
    }
    XFree(image);
  }
  XCloseDisplay(display);
  return cursor;
}

int Drive(bool window_manager, bool display_dies, const std::string& program, const std::string& resources_folder,
          const fs::path& artifacts, const std::string& ratio_text) {
  const double ratio = ratio_text.empty() ? 1.0 : std::atof(ratio_text.c_str());
  std::printf("screen ratio %g\n", ratio);
  fs::create_directories(artifacts);
  const harness::TempFolder home_folder("mawarin-e2e");
  const fs::path home = home_folder.Path();
  const fs::path config = home / "config";

  GameScreen screen(resources_folder, ratio);
  Check(screen.Ok(), "the resources load");
  harness::VirtualDisplay display({.window_manager = window_manager, .log_folder = artifacts});
  Check(display.Ok(), "the display comes up" + (display.Ok() ? std::string() : ": " + display.Error()));
  if (FailedChecks() > 0) return 1;
  // Let go of before the display is killed: Xlib ends a program whose connection breaks.
  std::optional<harness::XClient> connection(std::in_place, display.Name());
  harness::XClient& x = *connection;
  harness::XTools tools(display.Environment());

  std::map<std::string, std::string> environment = display.Environment();
  environment["HOME"] = home.string();
  environment["XDG_CONFIG_HOME"] = config.string();
  if (!ratio_text.empty()) environment["QT_SCALE_FACTOR"] = ratio_text;
  fs::remove(artifacts / "program.log");  // this run's output only
  harness::ChildProcess game({.arguments = {program},
                              .environment = environment,
                              .unset = {"QT_QPA_PLATFORM"},
                              .output = artifacts / "program.log"});

  harness::XClient::WindowId window = 0;
  WaitUntil([&] { return (window = x.FindWindow("まわりん")) != 0 && x.Viewable(window); }, 30s);
  const harness::Box client = window != 0 ? x.SettledClientBox(window) : harness::Box{};
  Check(client.width == screen.Device(GameScreen::kWidth),
        "the main window appears at its size, at " + std::to_string(client.x) + "," + std::to_string(client.y));
  if (FailedChecks() > 0) return 1;
  // The menu bar lies above the content, which fills the rest of the window.
  const harness::Box content{client.x, client.Bottom() - screen.Device(GameScreen::kHeight),
                             screen.Device(GameScreen::kWidth), screen.Device(GameScreen::kHeight)};
  auto look = [&]() -> GameScreen& {
    screen.Show(x.Grab(content));
    return screen;
  };

  const bool ready = WaitUntil([&] { return look().ButtonEnabled(); }, 10s);
  if (!ready) tools.Screenshot(artifacts / "not-ready.png");
  Check(ready, std::string("the start button becomes enabled") + (ready ? "" : " (the screen then: not-ready.png)"));
  tools.Xdotool({"mousemove", "--sync",
                 std::to_string(content.x + screen.Device(GameScreen::kButtonLeft + GameScreen::kButtonWidth / 2)),
                 std::to_string(content.y + screen.Device(GameScreen::kButtonTop + GameScreen::kButtonHeight / 2))});
  // Over the enabled button the hand shows, at the screen's ratio, its fingertip on the pointer.
  const Ref<MouseCursor> hand = MouseCursor::Open(resources_folder + "/Cursor168.png");
  PointerCursor cursor;
  const bool hand_shown = hand && WaitUntil(
                                      [&] {
                                        cursor = ReadPointerCursor(display.Name());
                                        return cursor.width == screen.Device(hand->Image()->Width()) &&
                                               cursor.hot_x == static_cast<int>(hand->HotX() * ratio) &&
                                               cursor.hot_y == static_cast<int>(hand->HotY() * ratio);
                                      },
                                      5s);
  Check(hand_shown && cursor.height == screen.Device(hand->Image()->Height()) && cursor.drawn_at_hot_spot,
        "over the button the hand cursor shows at the screen's ratio, hot spot on its fingertip (" +
            std::to_string(cursor.width) + " px, hot spot " + std::to_string(cursor.hot_x) + "," +
            std::to_string(cursor.hot_y) + ")");
  tools.Xdotool({"click", "1"});
  Check(WaitUntil([&] { return !look().ButtonEnabled(); }, 5s), "the start button starts a game");

  // Each time a new mark shows, press a key about 13 ticks later, when the arrow nears it.
  int stops = 0;
  bool mark_was_shown = false;
  const bool finished = WaitUntil(
      [&] {
        if (look().ButtonEnabled()) return true;
        const bool shown = screen.MarkShown();
        if (shown && !mark_was_shown) {
          std::this_thread::sleep_for(400ms);
          tools.Xdotool({"key", "space"});
          ++stops;
        }
        mark_was_shown = shown;
        return false;
      },
      150s);
  Check(finished, "the game ends and the button is enabled again");
  Check(stops == 10, "ten marks were shown and stopped (" + std::to_string(stops) + ")");

  tools.Screenshot(artifacts / "after-game.png");
  look();
  for (int line = 1; line <= 10; ++line) {
    Check(screen.HistoryLineFilled(line), "history line " + std::to_string(line) + " is filled");
  }
  const std::optional<int> score = screen.Figure(30);
  const std::optional<int> record = screen.Figure(70);
  Check(score.has_value(), "the score can be read: " + (score ? std::to_string(*score) : std::string("?")));
  Check(record.has_value() && record == score, "the record equals the first game's score");

  if (display_dies) {
    connection.reset();
    Check(display.KillServer(), "the X server is killed");
    // The status of a program whose display went away, as Qt's plugin gives it, through _exit:
    // the leak check at exit never runs there.
    e2e::CheckEnd(game, 1, artifacts / "program.log", "the display's death ends the program without a crash");
  } else {
    e2e::RequestClose(display.Name(), window);
    e2e::CheckEnd(game, 0, artifacts / "program.log", "closing the window ends the program cleanly");
  }

  char record_digits[4] = "000";
  if (score) std::snprintf(record_digits, sizeof record_digits, "%03d", *score);
  const std::string bytes = test::ReadBytes(config / game_settings::kFileName).value_or("");
  Check(bytes == std::string("001") + record_digits + "1", "the settings file holds \"" + bytes + "\"");

  return FailedChecks() == 0 ? 0 : 1;
}

}  // namespace
}  // namespace mawarin

int main(int argc, char** argv) {
  bool window_manager = false;
  bool display_dies = false;
  int first = 1;
  for (; first < argc && std::string(argv[first]).starts_with("--"); ++first) {
    window_manager = window_manager || std::string(argv[first]) == "--window-manager";
    display_dies = display_dies || std::string(argv[first]) == "--display-dies";
  }
  if (argc - first != 3) {
    std::fprintf(stderr,
                 "usage: %s [--window-manager] [--display-dies] <program> <resources-folder> <artifact-folder>\n",
                 argv[0]);
    return 2;
  }
  char** args = argv + first;
  // The ratio is the program's; the driver's own offscreen screen has it too, so that the
  // pictures it reads the screen against come out as the program makes them.
  const std::string ratio = std::getenv("QT_SCALE_FACTOR") != nullptr ? std::getenv("QT_SCALE_FACTOR") : "";
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const mawarin::test::RuntimeFolder runtime;
  mawarin::StartRuntime(argc, argv);
  const int result = mawarin::Drive(window_manager, display_dies, args[0], args[1], args[2], ratio);
  mawarin::StopRuntime();
  return result;
}
