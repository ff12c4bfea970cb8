// Plays one whole game of the built program on an X display, as a player does: real mouse and
// key events through xdotool, the screen read back from the X server. Then closes the window
// through the window system and checks the settings file the program left.
//
//   mawarin_e2e_driver <program> <resources-folder> <artifact-folder>
//
// Exits 0 when every check holds; prints what failed otherwise.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/Runtime.h"

extern char** environ;

namespace mawarin {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kContentWidth = 352;
constexpr int kContentHeight = 192;
constexpr int kFieldLeft = 80;
constexpr int kPanelRLeft = 272;
constexpr int kButtonLeft = 272;
constexpr int kButtonTop = 152;

int g_failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  std::fflush(stdout);
  if (!ok) ++g_failures;
}

std::string Run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
    pclose(pipe);
  }
  return out;
}

struct Rgb {
  int r, g, b;
  bool Near(const Rgb& o, int tolerance = 3) const {
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
  }
};

Rgb PictureRgb(const Ref<Picture>& picture, int x, int y) {
  const Color c = picture->Graphics()->Pixel(x, y);
  return {c.Red(), c.Green(), c.Blue()};
}

// The program's window content on the screen, read back from the X server.
class Screen {
 public:
  Screen() : display_(XOpenDisplay(nullptr)) {}
  ~Screen() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool Ok() const { return display_ != nullptr; }

  bool FindWindow(Window window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0) return false;
    Window child = 0;
    int x = 0;
    int y = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    window_ = window;
    // The menu bar lies above the content, which fills the rest of the window.
    left_ = x;
    top_ = y + attributes.height - kContentHeight;
    return attributes.width == kContentWidth;
  }

  // Takes the content's pixels now.
  void Grab() {
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), left_, top_, kContentWidth, kContentHeight,
                              AllPlanes, ZPixmap);
    pixels_.assign(static_cast<std::size_t>(kContentWidth * kContentHeight), Rgb{0, 0, 0});
    if (image == nullptr) return;
    for (int y = 0; y < kContentHeight; ++y) {
      for (int x = 0; x < kContentWidth; ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        pixels_[static_cast<std::size_t>(y * kContentWidth + x)] =
            Rgb{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
      }
    }
    XDestroyImage(image);
  }
  Rgb At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * kContentWidth + x)]; }

  // Whether the content at (left, top) shows the picture's rectangle (sx, sy, w, h).
  bool Shows(const Ref<Picture>& picture, int left, int top, int sx, int sy, int w, int h) const {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (!At(left + x, top + y).Near(PictureRgb(picture, sx + x, sy + y))) return false;
      }
    }
    return true;
  }

  int ScreenX(int x) const { return left_ + x; }
  int ScreenY(int y) const { return top_ + y; }

  // Asks the window to close, as its close box does.
  void RequestClose() {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window_, False, NoEventMask, &event);
    XFlush(display_);
  }

 private:
  Display* display_;
  Window window_ = 0;
  int left_ = 0;
  int top_ = 0;
  std::vector<Rgb> pixels_;
};

struct Resources {
  explicit Resources(const std::string& folder)
      : back(Picture::Open(folder + "/BackPict.png")),
        button(Picture::Open(folder + "/StartBtnPictN.png")),
        panel_l(Picture::Open(folder + "/PanelLPict.png")),
        panel_r(Picture::Open(folder + "/PanelRPict.png")),
        patch_r(Picture::Open(folder + "/PanelRdPict.png")),
        digits(Picture::Open(folder + "/Digit1Pict.png")) {}
  bool Ok() const { return back && button && panel_l && panel_r && patch_r && digits; }
  Ref<Picture> back, button, panel_l, panel_r, patch_r, digits;
};

bool ButtonEnabled(const Screen& screen, const Resources& res) {
  return screen.Shows(res.button, kButtonLeft, kButtonTop, 0, 0, 80, 40);
}

// A mark stands on the ring between the disc and the field's edge when the ring differs from
// the field's background.
bool MarkShown(const Screen& screen, const Resources& res) {
  for (int a = 0; a < 128; ++a) {
    const double angle = a * 2.0 * M_PI / 128.0;
    const int x = 96 + static_cast<int>(std::lround(57.0 * std::sin(angle)));
    const int y = 96 - static_cast<int>(std::lround(57.0 * std::cos(angle)));
    if (!screen.At(kFieldLeft + x, y).Near(PictureRgb(res.back, x, y), 8)) return true;
  }
  return false;
}

// Reads a centred figure of the right panel (0 to 100) by matching it against the glyph strip
// drawn over the panel's patch; empty when no figure matches.
std::optional<int> ReadFigure(const Screen& screen, const Resources& res, int top) {
  const int w = res.digits->Width();
  const int h = res.digits->Height() / 11;
  for (int value = 0; value <= 100; ++value) {
    const std::string text = std::to_string(value);
    const int n = static_cast<int>(text.size());
    const int x0 = static_cast<int>(std::floor(40.0 - (w * n) / 2.0));
    bool match = true;
    for (int i = 0; i < n && match; ++i) {
      const int glyph = text[static_cast<std::size_t>(i)] - '0';
      match = screen.Shows(res.digits, kPanelRLeft + x0 + i * w, top, 0, glyph * h, w, h);
    }
    // Beside the figure the patch shows.
    if (match && x0 > 15) match = screen.Shows(res.patch_r, kPanelRLeft + 15, top, 0, top - 15, x0 - 15, h);
    if (match) return value;
  }
  return std::nullopt;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

template <class Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

int Drive(const std::string& program, const std::string& resources_folder, const fs::path& artifacts) {
  fs::create_directories(artifacts);
  std::string home_pattern = (fs::temp_directory_path() / "mawarin-e2e-XXXXXX").string();
  if (mkdtemp(home_pattern.data()) == nullptr) return 2;
  const fs::path home = home_pattern;
  const fs::path config = home / "config";
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);

  Resources res(resources_folder);
  Check(res.Ok(), "the resources load");
  Screen screen;
  Check(screen.Ok(), "the X display opens");
  if (g_failures > 0) return 1;

  // The program runs on the real X display; the driver itself reads pictures offscreen.
  unsetenv("QT_QPA_PLATFORM");
  pid_t pid = 0;
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return 2;

  const std::string id = Run("timeout 30 xdotool search --sync --onlyvisible --name '^まわりん$' | head -n 1");
  const Window window = std::strtoul(id.c_str(), nullptr, 10);
  Check(window != 0 && screen.FindWindow(window), "the main window appears at its size");
  if (g_failures > 0) {
    kill(pid, SIGKILL);
    return 1;
  }

  Check(WaitFor([&] { screen.Grab(); return ButtonEnabled(screen, res); }, 10s), "the start button becomes enabled");
  Run("xdotool mousemove --sync " + std::to_string(screen.ScreenX(kButtonLeft + 40)) + " " +
      std::to_string(screen.ScreenY(kButtonTop + 20)) + " click 1");
  Check(WaitFor([&] { screen.Grab(); return !ButtonEnabled(screen, res); }, 5s), "the start button starts a game");

  // Each time a new mark shows, press a key about 13 ticks later, when the arrow nears it.
  int stops = 0;
  bool mark_was_shown = false;
  const bool finished = WaitFor(
      [&] {
        screen.Grab();
        if (ButtonEnabled(screen, res)) return true;
        const bool shown = MarkShown(screen, res);
        if (shown && !mark_was_shown) {
          std::this_thread::sleep_for(400ms);
          Run("xdotool key space");
          ++stops;
        }
        mark_was_shown = shown;
        return false;
      },
      150s);
  Check(finished, "the game ends and the button is enabled again");
  Check(stops == 10, "ten marks were shown and stopped (" + std::to_string(stops) + ")");

  Run("import -window root '" + (artifacts / "after-game.png").string() + "'");
  screen.Grab();
  for (int line = 1; line <= 10; ++line) {
    const int top = 3 + 12 * line;
    Check(!screen.Shows(res.panel_l, 12, top, 12, top, 52, 11), "history line " + std::to_string(line) + " is filled");
  }
  const std::optional<int> score = ReadFigure(screen, res, 30);
  const std::optional<int> record = ReadFigure(screen, res, 70);
  Check(score.has_value(), "the score can be read: " + (score ? std::to_string(*score) : std::string("?")));
  Check(record.has_value() && record == score, "the record equals the first game's score");

  screen.RequestClose();
  int status = 0;
  const bool exited = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 20s);
  if (!exited) kill(pid, SIGKILL);
  Check(exited && WIFEXITED(status) && WEXITSTATUS(status) == 0, "closing the window ends the program cleanly");

  char record_digits[4] = "000";
  if (score) std::snprintf(record_digits, sizeof record_digits, "%03d", *score);
  const std::string bytes = ReadFile(config / "まわりんの設定");
  Check(bytes == std::string("001") + record_digits + "1", "the settings file holds \"" + bytes + "\"");

  std::error_code ignored;
  fs::remove_all(home, ignored);
  return g_failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace mawarin

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <program> <resources-folder> <artifact-folder>\n", argv[0]);
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  mawarin::StartRuntime(argc, argv);
  const int result = mawarin::Drive(argv[1], argv[2], argv[3]);
  mawarin::StopRuntime();
  return result;
}
