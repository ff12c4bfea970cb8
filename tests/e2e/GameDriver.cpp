// Plays one whole game of the built program on an X display, as a player does: real mouse and
// key events through xdotool, the screen read back from the X server. Then closes the window
// through the window system and checks the settings file the program left.
//
// With QT_SCALE_FACTOR set (1.5, 2) the program draws at that ratio: the driver reads the screen
// through it, each logical pixel the mean of the device pixels it covers, and checks that the
// pointer's cursor comes at the ratio with its hot spot on the drawing's point.
//
//   mawarin_e2e_driver <program> <resources-folder> <artifact-folder>
//
// Exits 0 when every check holds; prints what failed otherwise.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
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
#include "platform/MouseCursor.h"
#include "platform/Picture.h"
#include "platform/Runtime.h"
#include "tests/e2e/ProgramWindow.h"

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

// The program's screen ratio: device pixels per logical pixel.
double g_scale = 1.0;
// At other ratios than 1 the screen shows the pictures' twins of twice the pixels; read back as
// logical pixels they stay within this mean difference per channel of the plain pictures.
constexpr double kDenseTolerance = 12.0;
int Device(double logical) { return static_cast<int>(std::lround(logical * g_scale)); }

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
  int Distance(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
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
    const e2e::ContentPlace content = e2e::FindContent(display_, window, Device(kContentHeight));
    window_ = window;
    left_ = content.left;
    top_ = content.top;
    return content.found && content.width == Device(kContentWidth);
  }

  // Takes the content's pixels now: as the screen has them, and as logical pixels, each the mean
  // of the device pixels it covers.
  void Grab() {
    const int width = Device(kContentWidth);
    const int height = Device(kContentHeight);
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), left_, top_, width, height, AllPlanes, ZPixmap);
    pixels_.assign(static_cast<std::size_t>(kContentWidth * kContentHeight), Rgb{0, 0, 0});
    device_.assign(static_cast<std::size_t>(width * height), Rgb{0, 0, 0});
    if (image == nullptr) return;
    std::vector<double> sums(static_cast<std::size_t>(kContentWidth * kContentHeight) * 4, 0.0);
    for (int dy = 0; dy < height; ++dy) {
      for (int dx = 0; dx < width; ++dx) {
        const unsigned long p = XGetPixel(image, dx, dy);
        device_[static_cast<std::size_t>(dy * width + dx)] =
            Rgb{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
        // The device pixel's share of each logical pixel it overlaps.
        for (int ly = static_cast<int>(dy / g_scale); ly <= static_cast<int>((dy + 1) / g_scale - 1e-9); ++ly) {
          for (int lx = static_cast<int>(dx / g_scale); lx <= static_cast<int>((dx + 1) / g_scale - 1e-9); ++lx) {
            if (lx >= kContentWidth || ly >= kContentHeight) continue;
            const double wx = std::min(dx + 1.0, (lx + 1) * g_scale) - std::max(dx + 0.0, lx * g_scale);
            const double wy = std::min(dy + 1.0, (ly + 1) * g_scale) - std::max(dy + 0.0, ly * g_scale);
            double* sum = &sums[static_cast<std::size_t>(ly * kContentWidth + lx) * 4];
            sum[0] += wx * wy * static_cast<double>((p >> 16) & 255);
            sum[1] += wx * wy * static_cast<double>((p >> 8) & 255);
            sum[2] += wx * wy * static_cast<double>(p & 255);
            sum[3] += wx * wy;
          }
        }
      }
    }
    XDestroyImage(image);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
      const double* sum = &sums[i * 4];
      if (sum[3] <= 0.0) continue;
      pixels_[i] = Rgb{static_cast<int>(std::lround(sum[0] / sum[3])), static_cast<int>(std::lround(sum[1] / sum[3])),
                       static_cast<int>(std::lround(sum[2] / sum[3]))};
    }
  }
  Rgb At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * kContentWidth + x)]; }
  Rgb DeviceAt(int x, int y) const { return device_[static_cast<std::size_t>(y * Device(kContentWidth) + x)]; }

  // How far the content at (left, top) is from the picture's rectangle (sx, sy, w, h): the mean
  // difference per channel.
  double Difference(const Ref<Picture>& picture, int left, int top, int sx, int sy, int w, int h) const {
    double sum = 0.0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) sum += At(left + x, top + y).Distance(PictureRgb(picture, sx + x, sy + y));
    }
    return sum / (3.0 * w * h);
  }

  // Whether the content at (left, top) shows the picture's rectangle (sx, sy, w, h): pixel for
  // pixel at ratio 1; at other ratios the screen shows the picture's twin of twice the pixels,
  // which the logical pixels read back match closely on average.
  bool Shows(const Ref<Picture>& picture, int left, int top, int sx, int sy, int w, int h) const {
    if (g_scale != 1.0) return Difference(picture, left, top, sx, sy, w, h) < kDenseTolerance;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (!At(left + x, top + y).Near(PictureRgb(picture, sx + x, sy + y))) return false;
      }
    }
    return true;
  }

  // Screen coordinates of the middle of a logical pixel.
  int ScreenX(int x) const { return left_ + Device(x + 0.5); }
  int ScreenY(int y) const { return top_ + Device(y + 0.5); }

  // The pointer's cursor as the X server shows it now: its size and hot spot, and whether the
  // drawing covers the hot spot.
  struct Cursor {
    int width = 0;
    int height = 0;
    int hot_x = -1;
    int hot_y = -1;
    bool drawn_at_hot_spot = false;
  };
  Cursor PointerCursor() const {
    Cursor cursor;
    XFixesCursorImage* image = XFixesGetCursorImage(display_);
    if (image == nullptr) return cursor;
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
    return cursor;
  }

  // Asks the window to close, as its close box does.
  void RequestClose() { e2e::RequestClose(display_, window_); }

 private:
  Display* display_;
  Window window_ = 0;
  int left_ = 0;
  int top_ = 0;
  std::vector<Rgb> pixels_;
  std::vector<Rgb> device_;
};

// A picture as the screen shows it, read back in logical pixels: the plain picture at ratio 1;
// at other ratios its twin of twice the pixels, which the program draws there, each 2 × 2 block
// taken as its mean.
Ref<Picture> AsSeen(const std::string& folder, const std::string& name) {
  if (g_scale == 1.0) return Picture::Open(folder + "/" + name + ".png");
  const Ref<Picture> dense = Picture::Open(folder + "/" + name + "@2x.png");
  if (!dense) return {};
  const Ref<Picture> seen = Picture::Create(dense->Width() / 2, dense->Height() / 2, 32);
  for (int y = 0; y < seen->Height(); ++y) {
    for (int x = 0; x < seen->Width(); ++x) {
      int r = 0;
      int g = 0;
      int b = 0;
      for (int d = 0; d < 4; ++d) {
        const Rgb p = PictureRgb(dense, 2 * x + d % 2, 2 * y + d / 2);
        r += p.r;
        g += p.g;
        b += p.b;
      }
      seen->Graphics()->SetForeColor(RGB((r + 2) / 4, (g + 2) / 4, (b + 2) / 4));
      seen->Graphics()->FillRect(x, y, 1, 1);
    }
  }
  return seen;
}

struct Resources {
  explicit Resources(const std::string& folder)
      : back(AsSeen(folder, "BackPict")),
        button(AsSeen(folder, "StartBtnPictN")),
        panel_l(AsSeen(folder, "PanelLPict")),
        panel_r(AsSeen(folder, "PanelRPict")),
        patch_r(AsSeen(folder, "PanelRdPict")),
        digits(AsSeen(folder, "Digit1Pict")),
        dense_patch_r(Picture::Open(folder + "/PanelRdPict@2x.png")),
        dense_digits(Picture::Open(folder + "/Digit1Pict@2x.png")) {}
  bool Ok() const {
    return back && button && panel_l && panel_r && patch_r && digits && (g_scale == 1.0 || (dense_patch_r && dense_digits));
  }
  Ref<Picture> back, button, panel_l, panel_r, patch_r, digits;
  Ref<Picture> dense_patch_r, dense_digits;  // the twins themselves, in their own pixels
};

bool ButtonEnabled(const Screen& screen, const Resources& res) {
  return screen.Shows(res.button, kButtonLeft, kButtonTop, 0, 0, 80, 40);
}

// A mark stands on the ring between the disc and the field's edge: the one amber thing there.
bool MarkShown(const Screen& screen) {
  for (int a = 0; a < 128; ++a) {
    const double angle = a * 2.0 * M_PI / 128.0;
    const int x = 96 + static_cast<int>(std::lround(57.0 * std::sin(angle)));
    const int y = 96 - static_cast<int>(std::lround(57.0 * std::cos(angle)));
    const Rgb seen = screen.At(kFieldLeft + x, y);
    if (seen.r > 150 && seen.r - seen.b > 80) return true;
  }
  return false;
}

// How far the screen is from a figure of the right panel, in its worst glyph cell or beside it,
// as the mean difference per channel.
//
// At ratio 1: the glyph strip over the patch, pixel for pixel. At other ratios, what the
// program's paint makes of the twins: the figure's glyphs over the patch at twice the pixels,
// sampled at each device pixel's centre from the four nearest twin pixels (a smooth scaling), or
// at ratio 2 taken one to one. The content may begin between two device rows (a menu bar of 23
// logical pixels ends at 34.5 at ratio 1.5): `shift` is where the first row read lies below the
// content's true top, in device pixels.
double FigureDifference(const Screen& screen, const Resources& res, int top, const std::string& text, double shift) {
  const int w = res.digits->Width();
  const int h = res.digits->Height() / 11;
  const int n = static_cast<int>(text.size());
  const int x0 = static_cast<int>(std::floor(40.0 - (w * n) / 2.0));
  const int patch_right = 15 + res.patch_r->Width();
  // Cells: before the figure, each glyph, after it; in logical x from the panel's left.
  std::vector<int> edges = {15};
  for (int i = 0; i <= n; ++i) edges.push_back(x0 + i * w);
  edges.push_back(patch_right);
  const auto cell_of = [&](double x) {
    for (std::size_t c = 0; c + 1 < edges.size(); ++c) {
      if (x >= edges[c] && x < edges[c + 1]) return static_cast<int>(c);
    }
    return -1;
  };
  std::vector<double> sums(edges.size(), 0.0);
  std::vector<int> counts(edges.size(), 0);

  if (g_scale == 1.0) {
    for (int y = top; y < top + h; ++y) {
      for (int x = 15; x < patch_right; ++x) {
        const int cell = cell_of(x);
        const int glyph = cell >= 1 && cell <= n ? text[static_cast<std::size_t>(cell - 1)] - '0' : -1;
        const Rgb expected = glyph >= 0 ? PictureRgb(res.digits, x - edges[static_cast<std::size_t>(cell)], glyph * h + y - top)
                                        : PictureRgb(res.patch_r, x - 15, y - 15);
        sums[static_cast<std::size_t>(cell)] += screen.At(kPanelRLeft + x, y).Distance(expected) / 3.0;
        ++counts[static_cast<std::size_t>(cell)];
      }
    }
  } else {
    // The twin's pixel at (u, v), in twin pixels from the panel's top-left corner.
    const auto twin = [&](int u, int v) {
      const int x = u / 2;
      const int cell = cell_of(x);
      const int glyph = cell >= 1 && cell <= n ? text[static_cast<std::size_t>(cell - 1)] - '0' : -1;
      if (glyph >= 0) {
        return PictureRgb(res.dense_digits, u - 2 * edges[static_cast<std::size_t>(cell)], 2 * (glyph * h - top) + v);
      }
      return PictureRgb(res.dense_patch_r, u - 30, v - 30);
    };
    const int panel_left = Device(kPanelRLeft);
    for (int dy = static_cast<int>(std::ceil(top * g_scale)) + 1; dy < static_cast<int>((top + h) * g_scale) - 1; ++dy) {
      for (int dx = static_cast<int>(std::ceil(15 * g_scale)) + 1; dx < static_cast<int>(patch_right * g_scale) - 1; ++dx) {
        const double u = (dx + 0.5) * 2.0 / g_scale - 0.5;
        const double v = (dy + shift + 0.5) * 2.0 / g_scale - 0.5;
        const int u0 = static_cast<int>(std::floor(u));
        const int v0 = static_cast<int>(std::floor(v));
        const double fu = u - u0;
        const double fv = v - v0;
        const Rgb a = twin(u0, v0);
        const Rgb b = twin(u0 + 1, v0);
        const Rgb c = twin(u0, v0 + 1);
        const Rgb d = twin(u0 + 1, v0 + 1);
        const auto mix = [&](int pa, int pb, int pc, int pd) {
          return static_cast<int>(std::lround((pa * (1 - fu) + pb * fu) * (1 - fv) + (pc * (1 - fu) + pd * fu) * fv));
        };
        const Rgb expected{mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b)};
        const int cell = cell_of((dx + 0.5) / g_scale);
        if (cell < 0) continue;
        sums[static_cast<std::size_t>(cell)] += screen.DeviceAt(panel_left + dx, dy).Distance(expected) / 3.0;
        ++counts[static_cast<std::size_t>(cell)];
      }
    }
  }
  double worst = 0.0;
  for (std::size_t c = 0; c < sums.size(); ++c) {
    if (counts[c] > 0) worst = std::max(worst, sums[c] / counts[c]);
  }
  return worst;
}

// Reads a centred figure of the right panel (0 to 100): the value whose glyphs come closest to
// the screen, when that is close and no other value comes near it.
std::optional<int> ReadFigure(const Screen& screen, const Resources& res, int top) {
  int best = -1;
  double best_difference = 1e9;
  double second_difference = 1e9;
  for (int value = 0; value <= 100; ++value) {
    double difference = 1e9;
    for (const double shift : {0.0, 0.5, -0.5}) {
      difference = std::min(difference, FigureDifference(screen, res, top, std::to_string(value), shift));
    }
    if (difference < best_difference) {
      second_difference = best_difference;
      best_difference = difference;
      best = value;
    } else {
      second_difference = std::min(second_difference, difference);
    }
  }
  std::printf("     (figure at y %d: closest %d, difference %.1f, next %.1f)\n", top, best, best_difference,
              second_difference);
  if (best_difference < 3.0 && second_difference > 2.0 * best_difference + 3.0) return best;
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
      std::to_string(screen.ScreenY(kButtonTop + 20)));
  // Over the enabled button the hand shows, at the screen's ratio, its fingertip on the pointer.
  const Ref<MouseCursor> hand = MouseCursor::Open(resources_folder + "/Cursor168.png");
  Screen::Cursor cursor;
  const bool hand_shown = hand && WaitFor(
                                      [&] {
                                        cursor = screen.PointerCursor();
                                        return cursor.width == Device(hand->Image()->Width()) &&
                                               cursor.hot_x == static_cast<int>(hand->HotX() * g_scale) &&
                                               cursor.hot_y == static_cast<int>(hand->HotY() * g_scale);
                                      },
                                      5s);
  Check(hand_shown && cursor.height == Device(hand->Image()->Height()) && cursor.drawn_at_hot_spot,
        "over the button the hand cursor shows at the screen's ratio, hot spot on its fingertip (" +
            std::to_string(cursor.width) + " px, hot spot " + std::to_string(cursor.hot_x) + "," +
            std::to_string(cursor.hot_y) + ")");
  Run("xdotool click 1");
  Check(WaitFor([&] { screen.Grab(); return !ButtonEnabled(screen, res); }, 5s), "the start button starts a game");

  // Each time a new mark shows, press a key about 13 ticks later, when the arrow nears it.
  int stops = 0;
  bool mark_was_shown = false;
  const bool finished = WaitFor(
      [&] {
        screen.Grab();
        if (ButtonEnabled(screen, res)) return true;
        const bool shown = MarkShown(screen);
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
  // The ratio is the program's; the driver itself reads pictures offscreen at ratio 1.
  const std::string scale = std::getenv("QT_SCALE_FACTOR") != nullptr ? std::getenv("QT_SCALE_FACTOR") : "";
  if (std::atof(scale.c_str()) > 0) mawarin::g_scale = std::atof(scale.c_str());
  std::printf("screen ratio %g\n", mawarin::g_scale);
  unsetenv("QT_SCALE_FACTOR");
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  mawarin::StartRuntime(argc, argv);
  if (!scale.empty()) setenv("QT_SCALE_FACTOR", scale.c_str(), 1);
  const int result = mawarin::Drive(argv[1], argv[2], argv[3]);
  mawarin::StopRuntime();
  return result;
}
