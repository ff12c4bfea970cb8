#pragma once

// The built program on a Wayland compositor of its own (Weston nested in a private X server):
// natively, with no X server named in its environment, or on a session that names both, as
// GNOME and Plasma with XWayland do. Driven with real pointer and key input through xdotool on
// the X server that Weston's output is a window of, and read back from that screen.
//
// A Wayland client's windows are not X windows: the game's content is found on the screen by its
// pictures, and the other windows by the frame Qt draws around each: its colour, its rounded
// corners and its height.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/GameSettings.h"
#include "harness/ChildProcess.h"
#include "harness/NestedWeston.h"
#include "harness/TempFolder.h"
#include "harness/XClient.h"
#include "harness/XTools.h"
#include "tests/e2e/WatchedProgram.h"
#include "tests/e2e/DesktopGame.h"
#include "tests/e2e/GameScreen.h"

namespace mawarin::e2e {

// A window as the compositor's output shows it: Qt's frame around it, in the palette's window
// colour, a title bar of 30 pixels above the content and 3 pixels on the other sides, its corners
// rounded.
struct WindowLook {
  std::string name;  // what the test calls the window, in its messages
  int height = 0;    // of the whole frame, from the top of the title bar to the frame's bottom
  int width = 0;     // of the whole frame; 0: any
};

// The look of a window without a menu bar whose content is that high.
WindowLook FramedContent(std::string name, int content_height);
// What a test that could not find the window says: which window it looked for.
std::string Describe(const WindowLook& look);

class WaylandGame {
 public:
  struct Options {
    std::string name;          // names the folder of this run's logs and screenshots
    bool x_display_too = false;  // DISPLAY names the X server as well
    std::map<std::string, std::string> environment = {};  // for the program, on top of the compositor's
  };

  explicit WaylandGame(Options options);
  ~WaylandGame();
  WaylandGame(const WaylandGame&) = delete;
  WaylandGame& operator=(const WaylandGame&) = delete;

  // Empty when the compositor and the program came up (natively: with the game on the
  // compositor's output); otherwise what went wrong.
  const std::string& Error() const { return error_; }

  harness::NestedWeston& Compositor() { return *weston_; }
  XClient& X() { return *x_; }
  harness::XTools& Tools() { return *tools_; }
  harness::ChildProcess& Program() { return program_.Process(); }
  // Waits for the program to end by itself and says how it ended (see WatchedProgram): empty
  // when it exited with `exit_status` and left no sanitizer's report. A program that the test
  // leaves running is ended by SIGTERM and checked when the fixture goes.
  std::string WaitForEnd(int exit_status, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    return program_.WaitForEnd(exit_status, limit);
  }
  GameScreen& Screen() { return screen_; }
  std::filesystem::path SettingsFile() const { return home_.Path() / "config" / game_settings::kFileName; }
  std::filesystem::path Artifact(const std::string& file) const { return artifacts_ / file; }

  // Where the game's content shows on the compositor's output now (it moves when the window is
  // maximised); empty when it is not in sight within the limit.
  std::optional<Box> FindContent(std::chrono::milliseconds limit = std::chrono::seconds(5));
  // Reads the game's content afresh, where it was found last.
  GameScreen& Look();
  const Box& Content() const { return content_; }

  // The frame Qt draws around a window whose content (under its menu bar) is `content`: title
  // bar, menu bar and content.
  Box Frame(const Box& content);
  // The frame of a maximised window: the compositor's output below its panel.
  Box MaximisedFrame() const;
  // A click on the maximise button of Qt's title bar of that frame.
  bool ClickMaximise(const Box& frame);

  bool Click(int x, int y);
  bool Key(const std::string& keys);
  // Opens menu `menu` of the window whose frame and content are given, and clicks the item.
  bool ChooseMenuItem(const Box& frame, const Box& content, int menu, int item);

  // The frame of a window of that look on the compositor's output (the highest, then leftmost,
  // where there are more); empty when none is in sight within the limit.
  std::optional<Box> FindWindow(const WindowLook& look, std::chrono::milliseconds limit = std::chrono::seconds(10));
  harness::ScreenImage GrabOutput() { return x_->Grab(weston_->Output()); }

 private:
  std::string error_;
  harness::TempFolder home_;
  std::filesystem::path artifacts_;
  std::unique_ptr<harness::NestedWeston> weston_;
  std::unique_ptr<XClient> x_;
  std::unique_ptr<harness::XTools> tools_;
  WatchedProgram program_;
  GameScreen screen_;
  Box content_;
};

}  // namespace mawarin::e2e
