/*
 * Starts the built program on a fresh virtual X display, with its own home and config folders, and
 * gives tests pointer and key input through xdotool and readings back from the X server. Menus are
 * read off grabs of the screen: dark columns of the bar become title runs, and dark rows of a
 * settled popup become items. An item counts as enabled when its darkest pixel is below
 * kEnabledInk. Logical sizes are scaled by the ratio. Error must be empty before the other methods
 * are used; on failure a screenshot, the window tree and, for a live program, its stacks are
 * saved.
 */
#include "tests/e2e/DesktopGame.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "harness/ProgramEnd.h"
#include "harness/WaitUntil.h"

namespace mawarin::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Text on the light menus: black when the item is enabled, grey when it is not.
constexpr int kInk = 215;
// kInk decides which popup rows hold any text, and kEnabledInk decides which items are dark enough
// to be enabled; bar titles use kEnabledInk too.
constexpr int kEnabledInk = 100;

// Runs of columns (or rows) that hold ink, joined across gaps up to `gap`; each as [begin, end).
std::vector<std::pair<int, int>> Runs(const std::vector<bool>& inked, int gap) {
  std::vector<std::pair<int, int>> runs;
  for (int i = 0; i < static_cast<int>(inked.size()); ++i) {
    if (!inked[static_cast<std::size_t>(i)]) continue;
    // The run grows when this index lies within `gap` of the run's end: with gap 4, ink at 2 and 6
    // gives one run [2, 7), since 6 - 3 = 3, while ink at 2 and 8 gives two runs.
    if (!runs.empty() && i - runs.back().second <= gap) {
      runs.back().second = i + 1;
    } else {
      runs.emplace_back(i, i + 1);
    }
  }
  return runs;
}

}  // namespace

DesktopGame::DesktopGame(Options options)
    : home_("mawarin-desktop"), artifacts_(fs::path(MAWARIN_E2E_ARTIFACTS) / options.name), ratio_(options.ratio) {
  fs::create_directories(artifacts_);
  display_ = std::make_unique<harness::VirtualDisplay>(harness::VirtualDisplay::Options{
      .width = options.width, .height = options.height, .window_manager = options.window_manager,
      .log_folder = artifacts_});
  if (!display_->Ok()) {
    error_ = display_->Error();
    return;
  }
  x_ = std::make_unique<XClient>(display_->Name());
  tools_ = std::make_unique<harness::XTools>(display_->Environment());
  std::map<std::string, std::string> environment = display_->Environment();
  // merge leaves the display's own entry wherever the options name the same key, so the display's
  // values win on a clash; HOME and XDG_CONFIG_HOME are then overwritten regardless.
  environment.merge(options.environment);
  environment["HOME"] = home_.Path().string();
  environment["XDG_CONFIG_HOME"] = (home_.Path() / "config").string();
  // Set only for a ratio other than 1, in the stream's default format, so 1.5 is written as "1.5".
  if (ratio_ != 1.0) {
    std::ostringstream ratio;
    ratio << ratio_;
    environment["QT_SCALE_FACTOR"] = ratio.str();
  }
  fs::remove(artifacts_ / "program.log");  // this run's output only
  // QT_QPA_PLATFORM is listed for removal from the program's environment, so the program makes its
  // own choice of back end.
  program_ = WatchedProgram({.arguments = {MAWARIN_PROGRAM},
                                    .environment = environment,
                                    .unset = {"QT_QPA_PLATFORM"},
                                    .output = artifacts_ / "program.log"});
  // Start-up gets 30 seconds, against the default 15 for later windows.
  game_ = WaitForWindow(kGameTitle, 30s);
  if (game_ == 0) {
    error_ = "the main window did not appear (see " + artifacts_.string() + ")";
    RecordWhyNoWindow();
  }
}

// What the screen and the program were doing, for a start-up that never showed the window.
void DesktopGame::RecordWhyNoWindow() {
  tools_->Screenshot(artifacts_ / "no-window.png");
  tools_->WindowTree(artifacts_ / "windows.txt");
  // Stacks are recorded only for a process that is still running.
  if (!Program().Running()) {
    error_ += "; the program has ended";
    return;
  }
  harness::RecordStacks(Program().Pid(), artifacts_ / "program-stacks.txt");
  error_ += "; the program still runs (its threads' stacks are in program-stacks.txt)";
}

DesktopGame::~DesktopGame() {
  // The program is finished first, while its X display still runs; the client connection and then
  // the display go after it.
  program_.Finish();
  x_.reset();
  display_.reset();
}

WindowId DesktopGame::WaitForWindow(const std::string& title, std::chrono::milliseconds limit) {
  WindowId found = 0;
  harness::WaitUntil(
      [&] {
        found = x_->FindWindow(title);
        // The window must be viewable, not merely found.
        return found != 0 && x_->Viewable(found);
      },
      limit);
  // Rechecked after the wait, which is done either way; 0 when the limit passed first.
  return found != 0 && x_->Viewable(found) ? found : 0;
}

// Rounded to the nearest pixel: 192 logical pixels at ratio 1.25 are 240, and 8 at 1.75 are 14.
int DesktopGame::Device(int logical) const { return static_cast<int>(std::lround(logical * ratio_)); }

Box DesktopGame::Content(WindowId window, int content_height) {
  const Box client = SettledClientBox(window);
  // The content fills the bottom of the client area, so a client from y 0 to 300 with content 192
  // at ratio 1 gives content from y 108.
  return {client.x, client.Bottom() - Device(content_height), client.width, Device(content_height)};
}

Box DesktopGame::Disc() {
  const Box content = Content(game_, kGameContentHeight);
  // The disc's field starts 80 logical pixels in from the content's left, is 192 square, and lies
  // at the content's top.
  return {content.x + Device(80), content.y, Device(192), Device(192)};
}

bool DesktopGame::Click(int x, int y) {
  // Not --sync: that waits for the pointer to move, forever when it is there already.
  return tools_->Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

bool DesktopGame::Key(const std::string& keys) { return tools_->Xdotool({"key", keys}); }

Box DesktopGame::SettledClientBox(WindowId window) { return x_->SettledClientBox(window); }

std::vector<std::pair<int, int>> DesktopGame::MenuTitleRuns(WindowId window, int content_height, Box& bar) {
  const Box client = SettledClientBox(window);
  // The bar is the part of the client area above the content.
  bar = {client.x, client.y, client.width, client.height - Device(content_height)};
  // Inked columns less than 8 logical pixels apart join into one title.
  return TitleRuns(x_->Grab(bar), Device(8));
}

std::vector<std::pair<int, int>> DesktopGame::TitleRuns(const harness::ScreenImage& strip, int gap) {
  std::vector<bool> inked(static_cast<std::size_t>(strip.Width()), false);
  for (int x = 0; x < strip.Width(); ++x) {
    for (int y = 0; y < strip.Height(); ++y) {
      // A column counts once any of its pixels is darker than kEnabledInk, so grey titles lighter
      // than that bound form no run.
      if (strip.At(x, y).Luminance() < kEnabledInk) inked[static_cast<std::size_t>(x)] = true;
    }
  }
  std::vector<std::pair<int, int>> runs = Runs(inked, gap);
  for (auto& [begin, end] : runs) {
    // Runs are counted in the grab's columns; adding the grab's left edge gives root coordinates.
    begin += strip.Area().x;
    end += strip.Area().x;
  }
  return runs;
}

std::vector<harness::ScreenImage> DesktopGame::MenuTitles(WindowId window, int content_height) {
  Box bar;
  std::vector<harness::ScreenImage> titles;
  for (const auto& [begin, end] : MenuTitleRuns(window, content_height, bar)) {
    titles.push_back(x_->Grab({begin, bar.y, end - begin, bar.height}));
  }
  return titles;
}

std::vector<DesktopGame::MenuItemShown> DesktopGame::OpenMenu(WindowId window, int content_height, int menu) {
  Box bar;
  const std::vector<std::pair<int, int>> titles = MenuTitleRuns(window, content_height, bar);
  // Nothing is clicked when the menu index is past the titles found or another menu is still open.
  if (static_cast<int>(titles.size()) <= menu || !MenusClosed()) return {};
  const auto [title_begin, title_end] = titles[static_cast<std::size_t>(menu)];
  // The click goes to the middle of the title, both across and down the bar.
  if (!Click((title_begin + title_end) / 2, bar.y + bar.height / 2)) return {};
  std::vector<Box> popups;
  harness::WaitUntil([&] { return !(popups = x_->Popups()).empty(); }, 5s);
  if (popups.empty()) return {};
  // The popup last in the list is the one read.
  return ReadMenu(popups.back());
}

std::vector<DesktopGame::MenuItemShown> DesktopGame::ReadMenu(const Box& popup) {
  return ItemsShown(SteadyGrab(*x_, popup));
}

harness::ScreenImage DesktopGame::SteadyGrab(XClient& client, const Box& box) {
  harness::ScreenImage shown;
  harness::WaitUntil(
      [&] {
        const harness::ScreenImage again = client.Grab(box);
        // The first pass has nothing to compare with, and a change of width counts as different;
        // Near with 0 demands identical pixels.
        const bool same = !shown.Empty() && again.Width() == shown.Width() && [&] {
          for (int y = 0; y < again.Height(); ++y) {
            for (int x = 0; x < again.Width(); ++x) {
              if (!again.At(x, y).Near(shown.At(x, y), 0)) return false;
            }
          }
          return true;
        }();
        // Each grab becomes the one the next grab is compared with; when the 5 seconds run out,
        // the last grab is returned as it is.
        shown = again;
        return same;
      },
      5s);
  return shown;
}

std::vector<DesktopGame::MenuItemShown> DesktopGame::ItemsShown(const harness::ScreenImage& shown) {
  std::vector<bool> inked(static_cast<std::size_t>(shown.Height()), false);
  std::vector<int> darkest(static_cast<std::size_t>(shown.Height()), 255);
  for (int y = 0; y < shown.Height(); ++y) {
    // Columns within 8 pixels of either side of the grab are not scanned.
    for (int x = 8; x < shown.Width() - 8; ++x) {
      const int ink = shown.At(x, y).Luminance();
      darkest[static_cast<std::size_t>(y)] = std::min(darkest[static_cast<std::size_t>(y)], ink);
      if (ink < kInk) inked[static_cast<std::size_t>(y)] = true;
    }
  }
  std::vector<MenuItemShown> items;
  // Dark rows within 4 of each other form one item; a run of 3 rows or fewer is taken as a
  // separator.
  for (const auto& [begin, end] : Runs(inked, 4)) {
    if (end - begin <= 3) continue;  // a separator line
    int ink = 255;
    for (int y = begin; y < end; ++y) ink = std::min(ink, darkest[static_cast<std::size_t>(y)]);
    // The box spans the popup's full width and the run's rows, in root coordinates.
    items.push_back({{shown.Area().x, shown.Area().y + begin, shown.Width(), end - begin}, ink < kEnabledInk});
  }
  return items;
}

bool DesktopGame::KillDisplay() {
  // Closed first: Xlib ends a program whose connection breaks under it.
  x_.reset();
  return display_->KillServer();
}

bool DesktopGame::MenusClosed() {
  return harness::WaitUntil([&] { return x_->Popups().empty(); }, 5s);
}

bool DesktopGame::ChooseSubmenuItem(WindowId window, int content_height, int menu, int item, int subitem) {
  const std::vector<MenuItemShown> items = OpenMenu(window, content_height, menu);
  if (static_cast<int>(items.size()) <= item) {
    // Escape is sent only when a menu opened, so no key goes astray to the window.
    if (!items.empty()) Key("Escape");
    return false;
  }
  const Box& box = items[static_cast<std::size_t>(item)].box;
  if (!Click(box.x + box.width / 3, box.y + box.height / 2)) return false;
  std::vector<Box> popups;
  // The submenu counts as open once a second popup is listed.
  harness::WaitUntil([&] { return (popups = x_->Popups()).size() >= 2; }, 5s);
  const std::vector<MenuItemShown> subitems =
      popups.size() >= 2 ? ReadMenu(popups.back()) : std::vector<MenuItemShown>{};
  if (static_cast<int>(subitems.size()) <= subitem) {
    // Two Escapes close the submenu and then the menu.
    Key("Escape");
    Key("Escape");
    return false;
  }
  const Box& chosen = subitems[static_cast<std::size_t>(subitem)].box;
  // Success needs both the click and the closing of every menu after it.
  return Click(chosen.x + chosen.width / 3, chosen.y + chosen.height / 2) && MenusClosed();
}

bool DesktopGame::ChooseMenuItem(WindowId window, int content_height, int menu, int item) {
  const std::vector<MenuItemShown> items = OpenMenu(window, content_height, menu);
  if (static_cast<int>(items.size()) <= item) {
    if (!items.empty()) Key("Escape");
    return false;
  }
  const Box& box = items[static_cast<std::size_t>(item)].box;
  return Click(box.x + box.width / 3, box.y + box.height / 2) && MenusClosed();
}

std::optional<bool> DesktopGame::ItemEnabled(WindowId window, int content_height, int menu, int item) {
  const std::vector<MenuItemShown> items = OpenMenu(window, content_height, menu);
  // The menu is closed before the answer comes back, so the next call finds no menu open.
  if (!items.empty()) {
    Key("Escape");
    MenusClosed();
  }
  // nullopt when no menu opened or it has too few items.
  if (static_cast<int>(items.size()) <= item) return std::nullopt;
  return items[static_cast<std::size_t>(item)].enabled;
}

}  // namespace mawarin::e2e
