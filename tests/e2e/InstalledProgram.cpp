// Installs the built program with `cmake --install` into a scratch prefix, as a player would,
// and checks what lands there: the program and its resources, the link in bin/, the desktop
// entry (through desktop-file-validate) and the icon in the hicolor theme. Then moves the whole
// prefix elsewhere, marks one installed picture, and starts the program from its new place on a
// private X display with a window manager: it must show the marked picture, found from its own
// location, and end cleanly when its window is closed.
//
//   mawarin_e2e_installed <cmake> <build folder> <artifact folder>
//
// Exits 0 when every check holds; prints what failed otherwise.

#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "harness/ChildProcess.h"
#include "harness/ScreenImage.h"
#include "harness/TempFolder.h"
#include "harness/VirtualDisplay.h"
#include "harness/WaitUntil.h"
#include "harness/XClient.h"
#include "harness/XTools.h"
#include "platform/pictures/Graphics.h"
#include "platform/pictures/Picture.h"
#include "platform/windows/Runtime.h"
#include "platform/pictures/PicturesSeams.h"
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
using harness::ChildProcess;
using harness::WaitUntil;

constexpr Color kMarker = RGB(255, 0, 255);

// Runs a program to its end; whether it exited with 0.
bool RunToEnd(const std::vector<std::string>& arguments, const fs::path& output) {
  ChildProcess child({.arguments = arguments, .output = output});
  const std::optional<int> status = child.WaitForExit(120s);
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text + "\n").find("\n" + line + "\n") != std::string::npos;
}

void CheckInstalledTree(const fs::path& prefix, const fs::path& artifacts) {
  const fs::path app = prefix / "lib" / "mawarin";
  Check(fs::is_regular_file(app / "bin" / "mawarin"), "the program is installed in lib/mawarin/bin");
  Check(fs::is_symlink(prefix / "bin" / "mawarin") &&
            fs::read_symlink(prefix / "bin" / "mawarin") == fs::path("../lib/mawarin/bin/mawarin"),
        "bin/mawarin is a relative link to it");
  for (const char* name : {"WheelPict.png", "WheelPict@2x.png", "Cursor168.png", "StopSnd.wav"}) {
    Check(fs::is_regular_file(app / "Resources" / name), std::string("the resources hold ") + name);
  }
  for (const int size : {32, 64, 128, 256}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const Ref<Picture> icon = Picture::Open((prefix / "share/icons/hicolor" / folder / "apps/mawarin.png").string());
    Check(icon && icon->Width() == size && icon->Height() == size, "the hicolor theme has the icon at " + folder);
  }
  const fs::path entry = prefix / "share/applications/mawarin.desktop";
  Check(RunToEnd({"desktop-file-validate", entry.string()}, artifacts / "desktop-file-validate.txt"),
        "desktop-file-validate accepts the desktop entry");
  const std::string text = test::ReadBytes(entry).value_or("");
  Check(HasLine(text, "Name=まわりん"), "the entry's name is まわりん");
  Check(text.find("\nGenericName=") != std::string::npos, "the entry has a generic name");
  Check(HasLine(text, "Categories=Game;ArcadeGame;"), "the entry is a game, an arcade game");
  Check(HasLine(text, "Icon=mawarin"), "the entry names the icon");
  // The scratch prefix has a space in it, so the entry quotes the program's path.
  Check(HasLine(text, "Exec=\"" + (prefix / "bin" / "mawarin").string() + "\""), "the entry starts the installed program");
}

void RunFromElsewhere(const fs::path& prefix, const fs::path& artifacts) {
  // A start button of one colour, so that the screen tells which picture the program loaded.
  const fs::path button = prefix / "lib/mawarin/Resources/StartBtnPictN.png";
  fs::remove(prefix / "lib/mawarin/Resources/StartBtnPictN@2x.png");
  const Ref<Picture> marked = Picture::Create(80, 40, 32);
  marked->Graphics()->SetForeColor(kMarker);
  marked->Graphics()->FillRect(0, 0, 80, 40);
  Check(seams::SavePicture(*marked, button.string()), "an installed picture can be marked");

  harness::VirtualDisplay display({.window_manager = true, .log_folder = artifacts});
  Check(display.Ok(), "a private X display with a window manager comes up" + (display.Ok() ? "" : ": " + display.Error()));
  if (!display.Ok()) return;
  harness::XClient x(display.Name());

  const fs::path home = prefix.parent_path() / "home";
  fs::create_directories(home);
  std::map<std::string, std::string> environment = display.Environment();
  environment["HOME"] = home.string();
  environment["XDG_CONFIG_HOME"] = (home / "config").string();
  fs::remove(artifacts / "installed-program.txt");  // this run's output only
  ChildProcess program({.arguments = {(prefix / "bin" / "mawarin").string()},
                        .environment = environment,
                        .unset = {"QT_QPA_PLATFORM", "QT_SCALE_FACTOR"},
                        .output = artifacts / "installed-program.txt"});
  harness::XClient::WindowId window = 0;
  WaitUntil([&] { return (window = x.FindWindow("まわりん")) != 0 && x.Viewable(window); }, 30s);
  const harness::Box client = window != 0 ? x.SettledClientBox(window) : harness::Box{};
  Check(client.width == GameScreen::kWidth, "the installed program's window appears at its size");
  if (window == 0) return;
  // The menu bar lies above the content, which fills the rest of the window.
  const harness::Box button_box{client.x + GameScreen::kButtonLeft,
                                client.Bottom() - GameScreen::kHeight + GameScreen::kButtonTop, GameScreen::kButtonWidth,
                                GameScreen::kButtonHeight};
  const auto marked_button = [&] {
    const harness::ScreenImage seen = x.Grab(button_box);
    return !seen.Empty() && seen.At(40, 20).Near({kMarker.Red(), kMarker.Green(), kMarker.Blue()}, 0);
  };
  Check(WaitUntil(marked_button, 15s), "it shows the pictures of its own resources folder, in its new place");
  harness::XTools(display.Environment()).Screenshot(artifacts / "installed.png");

  e2e::RequestClose(display.Name(), window);
  e2e::CheckEnd(program, 0, artifacts / "installed-program.txt", "closing the window ends it cleanly");
}

int Drive(const std::string& cmake, const std::string& build, const fs::path& artifacts) {
  fs::create_directories(artifacts);
  const harness::TempFolder scratch_folder("mawarin-install");
  const fs::path scratch = scratch_folder.Path();

  const fs::path prefix = scratch / "first place";
  Check(RunToEnd({cmake, "--install", build, "--prefix", prefix.string()}, artifacts / "install.txt"),
        "cmake --install into a scratch prefix succeeds");
  CheckInstalledTree(prefix, artifacts);

  // Wherever the prefix ends up, the program finds its resources from its own real path.
  const fs::path moved = scratch / "moved" / "elsewhere";
  fs::create_directories(moved.parent_path());
  fs::rename(prefix, moved);
  if (FailedChecks() == 0) RunFromElsewhere(moved, artifacts);

  return FailedChecks() == 0 ? 0 : 1;
}

}  // namespace
}  // namespace mawarin

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <cmake> <build folder> <artifact folder>\n", argv[0]);
    return 2;
  }
  // The driver reads pictures offscreen; the program it starts gets the real display.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("QT_SCALE_FACTOR");
  const mawarin::test::RuntimeFolder runtime;
  mawarin::StartRuntime(argc, argv);
  const int result = mawarin::Drive(argv[1], argv[2], argv[3]);
  mawarin::StopRuntime();
  return result;
}
