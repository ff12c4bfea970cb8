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

// The box around the pixels of `now` that differ from `before`, leaving out `except` and
// whatever lies above `from_y`: the rows and columns with at least `least` of them, so that a
// clock or the pointer changing elsewhere does not count.
std::optional<Box> Changed(const harness::ScreenImage& before, const harness::ScreenImage& now, const Box& except,
                           int from_y = 0, int least = 1) {
  const Box& area = now.Area();
  std::vector<int> rows(static_cast<std::size_t>(now.Height()), 0);
  std::vector<int> columns(static_cast<std::size_t>(now.Width()), 0);
  for (int y = std::max(0, from_y - area.y); y < now.Height(); ++y) {
    for (int x = 0; x < now.Width(); ++x) {
      if (now.At(x, y).Near(before.At(x, y), 2)) continue;
      if (except.Contains(Box{area.x + x, area.y + y, 1, 1})) continue;
      ++rows[static_cast<std::size_t>(y)];
      ++columns[static_cast<std::size_t>(x)];
    }
  }
  auto span = [least](const std::vector<int>& counts) -> std::optional<std::pair<int, int>> {
    int first = -1;
    int last = -1;
    for (int i = 0; i < static_cast<int>(counts.size()); ++i) {
      if (counts[static_cast<std::size_t>(i)] < least) continue;
      if (first < 0) first = i;
      last = i;
    }
    if (first < 0) return std::nullopt;
    return std::make_pair(first, last);
  };
  const auto ys = span(rows);
  const auto xs = span(columns);
  if (!ys || !xs) return std::nullopt;
  return Box{area.x + xs->first, area.y + ys->first, xs->second - xs->first + 1, ys->second - ys->first + 1};
}

bool SameBox(const Box& a, const Box& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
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
  // The compositor draws the pointer into its output: it is on the title before the screen is read.
  const auto [title_begin, title_end] = titles[static_cast<std::size_t>(menu)];
  const std::string x = std::to_string((title_begin + title_end) / 2);
  if (!tools_->Xdotool({"mousemove", x, std::to_string(bar.y + bar.height / 2)})) return false;
  harness::ScreenImage before;
  harness::WaitUntil(
      [&] {
        harness::ScreenImage now = GrabOutput();
        const bool steady = !before.Empty() && !Changed(before, now, Box{});
        before = std::move(now);
        return steady;
      },
      2s);
  if (!tools_->Xdotool({"click", "1"})) return false;
  // The menu drops below the bar: what changes there, once it stays put.
  std::optional<Box> popup;
  std::optional<Box> last;
  harness::WaitUntil(
      [&] {
        last = popup;
        popup = Changed(before, GrabOutput(), Box{}, bar.Bottom());
        return popup && last && SameBox(*popup, *last);
      },
      5s);
  if (!popup) return false;
  const std::vector<DesktopGame::MenuItemShown> items = DesktopGame::ItemsShown(DesktopGame::SteadyGrab(*x_, *popup));
  if (static_cast<int>(items.size()) <= item) {
    Key("Escape");
    return false;
  }
  const Box& chosen = items[static_cast<std::size_t>(item)].box;
  return Click(chosen.x + chosen.width / 3, chosen.y + chosen.height / 2);
}

std::optional<Box> WaylandGame::NewWindow(const harness::ScreenImage& before, const Box& except,
                                          std::chrono::milliseconds limit) {
  constexpr int kSmallest = 100;
  std::optional<Box> box;
  std::optional<Box> last;
  harness::WaitUntil(
      [&] {
        last = box;
        box = Changed(before, GrabOutput(), except, weston_->Output().y + kPanelHeight, kSmallest);
        return box && last && SameBox(*box, *last) && box->width >= kSmallest && box->height >= kSmallest;
      },
      limit);
  if (!box || box->width < kSmallest || box->height < kSmallest) return std::nullopt;
  return box;
}

}  // namespace mawarin::e2e
