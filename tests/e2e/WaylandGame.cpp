#include "tests/e2e/WaylandGame.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "harness/WaitUntil.h"

namespace mawarin::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Weston's panel along the top of its output, with a clock that changes by itself.
constexpr int kPanelHeight = 32;
// Qt's title bar on Wayland: 30 pixels high over a frame of 3 pixels a side, its maximise button
// 40 pixels in from the frame's right edge, in the middle of the bar.
constexpr int kTitleBarHeight = 30;
constexpr int kFrameSide = 3;
constexpr int kMaximiseFromRight = 40;
// The frame's colour (Qt's own palette, the window colour); its corners are rounded, so that an
// edge is sure to be the frame's this far from a corner.
constexpr harness::Rgb kFrameColour{239, 239, 239};
constexpr int kCorner = 4;
constexpr int kNarrowest = 64;
// A frame's edge may lie under the pointer, which the compositor draws into its output.
constexpr int kPointerSize = 32;

// The pixels of a screen that differ from the frame's colour, counted along each row and each
// column, so that any stretch of either is counted at once.
class FrameColourMap {
 public:
  explicit FrameColourMap(const harness::ScreenImage& screen)
      : width_(screen.Width()),
        height_(screen.Height()),
        along_rows_(static_cast<std::size_t>((width_ + 1) * height_), 0),
        along_columns_(static_cast<std::size_t>(width_ * (height_ + 1)), 0) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const int other = screen.At(x, y).Near(kFrameColour, 2) ? 0 : 1;
        along_rows_[RowIndex(x + 1, y)] = along_rows_[RowIndex(x, y)] + other;
        along_columns_[ColumnIndex(x, y + 1)] = along_columns_[ColumnIndex(x, y)] + other;
      }
    }
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Pixels of another colour in row y from x on, `length` of them; those off the screen count.
  int OtherInRow(int x, int y, int length) const {
    if (y < 0 || y >= height_) return length;
    const int from = std::clamp(x, 0, width_);
    const int to = std::clamp(x + length, 0, width_);
    return length - (to - from) + along_rows_[RowIndex(to, y)] - along_rows_[RowIndex(from, y)];
  }
  // The same down column x from y on.
  int OtherInColumn(int x, int y, int length) const {
    if (x < 0 || x >= width_) return length;
    const int from = std::clamp(y, 0, height_);
    const int to = std::clamp(y + length, 0, height_);
    return length - (to - from) + along_columns_[ColumnIndex(x, to)] - along_columns_[ColumnIndex(x, from)];
  }

 private:
  std::size_t RowIndex(int x, int y) const { return static_cast<std::size_t>(y * (width_ + 1) + x); }
  std::size_t ColumnIndex(int x, int y) const { return static_cast<std::size_t>(x * (height_ + 1) + y); }

  int width_;
  int height_;
  std::vector<int> along_rows_;
  std::vector<int> along_columns_;
};

// The frame of the look on the screen: four edges in the frame's colour, the look's height apart
// (and its width, where the look has one), away from the rounded corners. A window lies over
// others, whose title and menu bars have the frame's colour too: of the frames that would fit
// there, the one whose edges stand out most from what lies around them, and at least along an
// eighth of the way round.
std::optional<Box> FindFrame(const harness::ScreenImage& screen, const WindowLook& look) {
  const FrameColourMap map(screen);
  const int h = look.height;
  const int side = h - 2 * kCorner;
  std::optional<Box> best;
  int best_contrast = 0;
  for (int y = 0; y + h <= map.Height(); ++y) {
    for (int x = 0; x + kNarrowest <= map.Width(); ++x) {
      if (map.OtherInColumn(x, y + kCorner, side) > kPointerSize) continue;
      const int left_contrast = map.OtherInColumn(x - 1, y, h);
      for (int right = x + kNarrowest - 1; right < map.Width(); ++right) {
        const int w = right - x + 1;
        // Along the top, the frame's colour runs at least to the right edge's corner.
        if (map.OtherInRow(x + kCorner, y, w - 2 * kCorner) > kPointerSize) break;
        if ((look.width != 0 && w != look.width) || map.OtherInColumn(right, y + kCorner, side) > kPointerSize ||
            map.OtherInRow(x + kCorner, y + h - 1, w - 2 * kCorner) > kPointerSize) {
          continue;
        }
        const int contrast = left_contrast + map.OtherInColumn(right + 1, y, h) + map.OtherInRow(x, y - 1, w) +
                             map.OtherInRow(x, y + h, w);
        if (contrast > best_contrast && contrast >= (h + w) / 4) {
          best_contrast = contrast;
          best = Box{screen.Area().x + x, screen.Area().y + y, w, h};
        }
      }
    }
  }
  return best;
}

// An open menu as Qt draws it there: white, inside a border of one grey pixel, its top along the
// foot of the menu bar under its title.
constexpr harness::Rgb kMenuBorder{149, 149, 149};
constexpr harness::Rgb kMenuGround{255, 255, 255};
constexpr int kSmallestMenu = 24;

// The open menu whose top left corner lies in `corner_area` of the screen, border included.
std::optional<Box> FindMenu(const harness::ScreenImage& screen, const Box& corner_area) {
  const Box& area = screen.Area();
  auto border = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < screen.Width() && y < screen.Height() && screen.At(x, y).Near(kMenuBorder, 3);
  };
  for (int y = corner_area.y - area.y; y < corner_area.Bottom() - area.y; ++y) {
    for (int x = corner_area.x - area.x; x < corner_area.Right() - area.x; ++x) {
      if (!border(x, y) || !border(x + 1, y) || !border(x, y + 1) || x + 1 >= screen.Width() ||
          y + 1 >= screen.Height() || !screen.At(x + 1, y + 1).Near(kMenuGround, 2)) {
        continue;
      }
      // Down the left border, then along the bottom one: the pointer, left on the title, lies
      // over the menu's top.
      int bottom = y;
      while (border(x, bottom + 1)) ++bottom;
      int right = x;
      while (border(right + 1, bottom)) ++right;
      if (right - x < kSmallestMenu || bottom - y < kSmallestMenu || !border(right, bottom - 1)) continue;
      return Box{area.x + x, area.y + y, right - x + 1, bottom - y + 1};
    }
  }
  return std::nullopt;
}

}  // namespace

WaylandGame::WaylandGame(Options options)
    : home_("mawarin-wayland"),
      artifacts_(fs::path(MAWARIN_E2E_ARTIFACTS) / options.name),
      screen_(MAWARIN_RESOURCES_DIR) {
  fs::create_directories(artifacts_);
  weston_ = std::make_unique<harness::NestedWeston>(harness::NestedWeston::Options{.log_folder = artifacts_});
  if (!weston_->Ok()) {
    error_ = weston_->Error();
    return;
  }
  x_ = std::make_unique<XClient>(weston_->XDisplay().Name());
  tools_ = std::make_unique<harness::XTools>(weston_->XDisplay().Environment());
  std::map<std::string, std::string> environment = weston_->Environment();
  environment.merge(options.environment);
  std::vector<std::string> unset = {"QT_QPA_PLATFORM", "XDG_SESSION_TYPE"};
  if (options.x_display_too) {
    environment["DISPLAY"] = weston_->XDisplay().Name();
  } else {
    unset.push_back("DISPLAY");
  }
  environment["HOME"] = home_.Path().string();
  environment["XDG_CONFIG_HOME"] = (home_.Path() / "config").string();
  fs::remove(artifacts_ / "program.log");  // this run's output only
  program_ = WatchedProgram({.arguments = {MAWARIN_PROGRAM},
                                    .environment = environment,
                                    .unset = unset,
                                    .output = artifacts_ / "program.log"});
  if (options.x_display_too) return;
  if (!weston_->EnterPointer(*tools_)) {
    error_ = "the pointer did not enter the compositor's window";
    return;
  }
  if (!FindContent(30s)) {
    error_ = "the game did not appear on the compositor's output (see " + artifacts_.string() + ")";
    tools_->Screenshot(artifacts_ / "no-window.png");
    if (!Program().Running()) error_ += "; the program has ended";
  }
}

WaylandGame::~WaylandGame() {
  program_.Finish();
  x_.reset();
  weston_.reset();
}

std::optional<Box> WaylandGame::FindContent(std::chrono::milliseconds limit) {
  std::optional<Box> found;
  harness::WaitUntil([&] { return (found = screen_.FindContent(GrabOutput())).has_value(); }, limit);
  if (found) content_ = *found;
  return found;
}

GameScreen& WaylandGame::Look() {
  screen_.Show(x_->Grab(content_));
  return screen_;
}

Box WaylandGame::Frame(const Box& content) {
  // Menu bar and title bar share the window's colour: the frame begins where that colour ends,
  // looking up from the content in a column clear of the title and of the buttons.
  const int column = content.x + content.width * 7 / 10;
  const harness::ScreenImage strip = x_->Grab({column, weston_->Output().y, 1, content.y - weston_->Output().y});
  int top = strip.Height() - 1;
  const harness::Rgb bar = strip.At(0, top - 1);
  while (top > 0 && strip.At(0, top - 1).Near(bar, 2)) --top;
  const int frame_top = strip.Area().y + top;
  return {content.x - kFrameSide, frame_top, content.width + 2 * kFrameSide, content.Bottom() + kFrameSide - frame_top};
}

Box WaylandGame::MaximisedFrame() const {
  const Box output = weston_->Output();
  return {output.x, output.y + kPanelHeight, output.width, output.height - kPanelHeight};
}

bool WaylandGame::ClickMaximise(const Box& frame) {
  return Click(frame.Right() - kMaximiseFromRight, frame.y + kTitleBarHeight / 2);
}

bool WaylandGame::Click(int x, int y) {
  return tools_->Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

bool WaylandGame::Key(const std::string& keys) { return tools_->Xdotool({"key", keys}); }

bool WaylandGame::ChooseMenuItem(const Box& frame, const Box& content, int menu, int item) {
  const Box bar{content.x, frame.y + kTitleBarHeight, content.width, content.y - frame.y - kTitleBarHeight};
  const std::vector<std::pair<int, int>> titles = DesktopGame::TitleRuns(x_->Grab(bar), 8);
  if (static_cast<int>(titles.size()) <= menu) return false;
  const auto [title_begin, title_end] = titles[static_cast<std::size_t>(menu)];
  // The pointer on the title first, and the bar drawn for it, before the press.
  if (!tools_->Xdotool({"mousemove", std::to_string((title_begin + title_end) / 2),
                        std::to_string(bar.y + bar.height / 2)})) {
    return false;
  }
  DesktopGame::SteadyGrab(*x_, bar);
  if (!tools_->Xdotool({"click", "1"})) return false;
  // The menu drops from the foot of the bar under its title. Found by its own look: the rest of
  // the window may be drawn anew meanwhile (it loses the keyboard to the menu).
  const Box corner_area{title_begin - 3 * kSmallestMenu, bar.Bottom() - 4, title_end - title_begin + 3 * kSmallestMenu, 8};
  std::optional<Box> popup;
  harness::WaitUntil([&] { return (popup = FindMenu(GrabOutput(), corner_area)).has_value(); }, 5s);
  if (!popup) return false;
  const std::vector<DesktopGame::MenuItemShown> items = DesktopGame::ItemsShown(DesktopGame::SteadyGrab(*x_, *popup));
  if (static_cast<int>(items.size()) <= item) {
    Key("Escape");
    return false;
  }
  const Box& chosen = items[static_cast<std::size_t>(item)].box;
  return Click(chosen.x + chosen.width / 3, chosen.y + chosen.height / 2);
}

std::optional<Box> WaylandGame::FindWindow(const WindowLook& look, std::chrono::milliseconds limit) {
  std::optional<Box> frame;
  harness::WaitUntil([&] { return (frame = FindFrame(GrabOutput(), look)).has_value(); }, limit);
  return frame;
}

WindowLook FramedContent(std::string name, int content_height) {
  return {std::move(name), kTitleBarHeight + content_height + kFrameSide};
}

std::string Describe(const WindowLook& look) {
  return look.name + " (a frame " + std::to_string(look.height) + " pixels high" +
         (look.width != 0 ? " and " + std::to_string(look.width) + " wide" : std::string()) + ")";
}

}  // namespace mawarin::e2e
