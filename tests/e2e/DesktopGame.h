#pragma once

// The built program on a private X display of its own (with openbox on it, or bare), driven with
// real pointer and key input through xdotool and read back from the X server.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/GameSettings.h"
#include "harness/ChildProcess.h"
#include "harness/ScreenImage.h"
#include "harness/TempFolder.h"
#include "harness/VirtualDisplay.h"
#include "harness/XClient.h"
#include "harness/XTools.h"
#include "tests/e2e/WatchedProgram.h"

namespace mawarin::e2e {

using harness::Box;
using harness::XClient;
using WindowId = XClient::WindowId;

inline constexpr const char* kGameTitle = "まわりん";
inline constexpr const char* kHelpTitle = "まわりんの説明";
inline constexpr const char* kAboutTitle = "まわりんについて";
inline constexpr int kGameContentHeight = 192;
inline constexpr int kHelpContentHeight = 370;

// The game's menus along its bar, and the items of each that the tests choose.
enum Menu { kFileMenu = 0, kEditMenu = 1, kGameMenu = 2, kHelpMenu = 3 };
inline constexpr int kFileClose = 0;
inline constexpr int kGameStart = 0;
inline constexpr int kGameHighSpeed = 1;
inline constexpr int kHelpAbout = 0;
inline constexpr int kHelpHelp = 1;

class DesktopGame {
 public:
  struct Options {
    bool window_manager = true;
    int width = 1024;
    int height = 768;
    std::string name;  // names the folder of this run's logs and screenshots
    std::map<std::string, std::string> environment = {};  // for the program, on top of the display's
    double ratio = 1.0;  // the program's screen ratio (QT_SCALE_FACTOR)
  };

  // One item of an open menu, as the screen shows it.
  struct MenuItemShown {
    Box box;
    bool enabled = false;
  };

  explicit DesktopGame(Options options);
  ~DesktopGame();
  DesktopGame(const DesktopGame&) = delete;
  DesktopGame& operator=(const DesktopGame&) = delete;

  // Empty when the display, the window manager and the program came up with the main window;
  // otherwise what went wrong.
  const std::string& Error() const { return error_; }

  XClient& X() { return *x_; }
  harness::XTools& Tools() { return *tools_; }
  harness::ChildProcess& Program() { return program_.Process(); }
  // Waits for the program to end by itself and says how it ended (see WatchedProgram): empty
  // when it exited with `exit_status` and left no sanitizer's report. A program that the test
  // leaves running is ended by SIGTERM and checked when the fixture goes.
  std::string WaitForEnd(int exit_status, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    return program_.WaitForEnd(exit_status, limit);
  }
  WindowId Game() const { return game_; }
  // A length of the program's logical pixels in the screen's pixels.
  int Device(int logical) const;
  std::filesystem::path SettingsFile() const { return home_.Path() / "config" / game_settings::kFileName; }
  std::filesystem::path Artifact(const std::string& file) const { return artifacts_ / file; }

  // The window of that title once it is on the screen; 0 when it did not come within the limit.
  WindowId WaitForWindow(const std::string& title, std::chrono::milliseconds limit = std::chrono::seconds(15));
  // The window's client area once the window manager has it in place, in root coordinates.
  Box SettledClientBox(WindowId window);
  // The window's content below its menu bar, in root coordinates; the content's height is given
  // in logical pixels, as are the heights the functions below take.
  Box Content(WindowId window, int content_height);
  // The disc's field of the game window, in root coordinates.
  Box Disc();

  bool Click(int x, int y);
  bool Key(const std::string& keys);
  // Opens menu `menu` of the window by a click on its title and reads its items; empty when no
  // menu came up. The pointer stays on the title, so that no item is highlighted.
  std::vector<MenuItemShown> OpenMenu(WindowId window, int content_height, int menu);
  // Opens the menu and clicks the item; false when the menu or the item was not there.
  bool ChooseMenuItem(WindowId window, int content_height, int menu, int item);
  // Opens the menu, opens the submenu of its item `item` by a click on it, and clicks the
  // submenu's item `subitem`; false when one of them was not there.
  bool ChooseSubmenuItem(WindowId window, int content_height, int menu, int item, int subitem);
  // Whether the item is enabled, read from the opened menu, which is closed again with Escape.
  std::optional<bool> ItemEnabled(WindowId window, int content_height, int menu, int item);
  // Waits until no menu is open.
  bool MenusClosed();
  // The menu titles along the window's bar, each as the screen shows it, left to right.
  std::vector<harness::ScreenImage> MenuTitles(WindowId window, int content_height);
  // Kills the X server under the program, as a display that dies; X() is gone with it.
  bool KillDisplay();

  // The items of a menu as the screen shows it, in `popup` once it has finished drawing.
  static std::vector<MenuItemShown> ItemsShown(const harness::ScreenImage& popup);
  // The menu titles in a grab of a menu bar: their runs of ink, joined across gaps up to `gap`,
  // each as [begin, end) in root coordinates.
  static std::vector<std::pair<int, int>> TitleRuns(const harness::ScreenImage& bar, int gap);
  // Grabs `box` until two grabs in a row agree: a menu that has finished drawing.
  static harness::ScreenImage SteadyGrab(XClient& x, const Box& box);

 private:
  // The ink of each title along the bar: its columns, in root coordinates, and the bar.
  std::vector<std::pair<int, int>> MenuTitleRuns(WindowId window, int content_height, Box& bar);
  // The items of the open menu that lies in `popup`, once it has finished drawing.
  std::vector<MenuItemShown> ReadMenu(const Box& popup);
  void RecordWhyNoWindow();

  std::string error_;
  harness::TempFolder home_;
  std::filesystem::path artifacts_;
  std::unique_ptr<harness::VirtualDisplay> display_;
  std::unique_ptr<XClient> x_;
  std::unique_ptr<harness::XTools> tools_;
  WatchedProgram program_;
  WindowId game_ = 0;
  double ratio_ = 1.0;
};

}  // namespace mawarin::e2e
