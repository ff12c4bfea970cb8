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

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/Runtime.h"
#include "platform/TestSeams.h"
#include "tests/e2e/ProgramWindow.h"
#include "tests/harness/ChildProcess.h"
#include "tests/harness/VirtualDisplay.h"
#include "tests/harness/WaitUntil.h"

namespace mawarin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using harness::ChildProcess;
using harness::WaitUntil;

constexpr int kContentWidth = 352;
constexpr int kContentHeight = 192;
constexpr int kButtonLeft = 272;
constexpr int kButtonTop = 152;
constexpr Color kMarker = RGB(255, 0, 255);

int g_failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  std::fflush(stdout);
  if (!ok) ++g_failures;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
    pclose(pipe);
  }
  return out;
}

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
  const std::string text = ReadFile(entry);
  Check(HasLine(text, "Name=まわりん"), "the entry's name is まわりん");
  Check(text.find("\nGenericName=") != std::string::npos, "the entry has a generic name");
  Check(HasLine(text, "Categories=Game;ArcadeGame;"), "the entry is a game, an arcade game");
  Check(HasLine(text, "Icon=mawarin"), "the entry names the icon");
  // The scratch prefix has a space in it, so the entry quotes the program's path.
  Check(HasLine(text, "Exec=\"" + (prefix / "bin" / "mawarin").string() + "\""), "the entry starts the installed program");
}

// The program's content area on the screen, read back from the X server.
class Screen {
 public:
  explicit Screen(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}
  ~Screen() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool Ok() const { return display_ != nullptr; }

  bool FindWindow(::Window window) {
    const e2e::ContentPlace content = e2e::FindContent(display_, window, kContentHeight);
    window_ = window;
    left_ = content.left;
    top_ = content.top;
    return content.found && content.width == kContentWidth;
  }

  Color At(int x, int y) const {
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), left_ + x, top_ + y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return RGB(0, 0, 0);
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return RGB(static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255));
  }

  void RequestClose() { e2e::RequestClose(display_, window_); }

 private:
  Display* display_;
  ::Window window_ = 0;
  int left_ = 0;
  int top_ = 0;
};

void RunFromElsewhere(const fs::path& prefix, const fs::path& artifacts) {
  // A start button of one colour, so that the screen tells which picture the program loaded.
  const fs::path button = prefix / "lib/mawarin/Resources/StartBtnPictN.png";
  fs::remove(prefix / "lib/mawarin/Resources/StartBtnPictN@2x.png");
  const Ref<Picture> marked = Picture::Create(80, 40, 32);
  marked->Graphics()->SetForeColor(kMarker);
  marked->Graphics()->FillRect(0, 0, 80, 40);
  Check(testing::SavePicture(*marked, button.string()), "an installed picture can be marked");

  harness::VirtualDisplay display({.window_manager = true, .log_folder = artifacts});
  Check(display.Ok(), "a private X display with a window manager comes up: " + display.Error());
  if (!display.Ok()) return;
  setenv("DISPLAY", display.Name().c_str(), 1);
  Screen screen(display.Name());

  const fs::path home = prefix.parent_path() / "home";
  fs::create_directories(home);
  ChildProcess program({.arguments = {(prefix / "bin" / "mawarin").string()},
                        .environment = {{"DISPLAY", display.Name()},
                                        {"HOME", home.string()},
                                        {"XDG_CONFIG_HOME", (home / "config").string()}},
                        .unset = {"QT_QPA_PLATFORM", "QT_SCALE_FACTOR"},
                        .output = artifacts / "installed-program.txt"});
  const std::string id = Capture("timeout 30 xdotool search --sync --onlyvisible --name '^まわりん$' | head -n 1");
  const ::Window window = std::strtoul(id.c_str(), nullptr, 10);
  Check(window != 0 && screen.FindWindow(window), "the installed program's window appears at its size");
  if (window == 0) return;
  Check(WaitUntil([&] { return screen.At(kButtonLeft + 40, kButtonTop + 20) == kMarker; }, 15s),
        "it shows the pictures of its own resources folder, in its new place");
  Capture("import -window root '" + (artifacts / "installed.png").string() + "'");

  screen.RequestClose();
  const std::optional<int> status = program.WaitForExit(20s);
  Check(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0, "closing the window ends it cleanly");
}

int Drive(const std::string& cmake, const std::string& build, const fs::path& artifacts) {
  fs::create_directories(artifacts);
  std::string scratch_pattern = (fs::temp_directory_path() / "mawarin-install-XXXXXX").string();
  if (mkdtemp(scratch_pattern.data()) == nullptr) return 2;
  const fs::path scratch = scratch_pattern;

  const fs::path prefix = scratch / "first place";
  Check(RunToEnd({cmake, "--install", build, "--prefix", prefix.string()}, artifacts / "install.txt"),
        "cmake --install into a scratch prefix succeeds");
  CheckInstalledTree(prefix, artifacts);

  // Wherever the prefix ends up, the program finds its resources from its own real path.
  const fs::path moved = scratch / "moved" / "elsewhere";
  fs::create_directories(moved.parent_path());
  fs::rename(prefix, moved);
  if (g_failures == 0) RunFromElsewhere(moved, artifacts);

  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  return g_failures == 0 ? 0 : 1;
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
  mawarin::StartRuntime(argc, argv);
  const int result = mawarin::Drive(argv[1], argv[2], argv[3]);
  mawarin::StopRuntime();
  return result;
}
