#pragma once

// A client of an X display that reads what the window system knows of the windows on it, as a
// player's desktop tools (task bar, window switcher) see them: titles, places, states, icons,
// which one is active, and the pixels on the screen.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "harness/ScreenImage.h"

typedef struct _XDisplay Display;

namespace mawarin::harness {

class XClient {
 public:
  using WindowId = unsigned long;

  enum class WmState { kNone, kWithdrawn, kNormal, kIconic };

  // A picture in the window's icon property: width, height and its pixels as 0xAARRGGBB.
  struct Icon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
  };

  explicit XClient(const std::string& display_name);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool Ok() const { return display_ != nullptr; }

  // The top-level client window whose title is exactly `title` (the window manager's client
  // list, or the root's children where no window manager runs); 0 when there is none.
  WindowId FindWindow(const std::string& title);
  // The window the window manager calls active, else the one with the keyboard focus; 0: none.
  WindowId ActiveWindow();

  std::string Title(WindowId window);
  bool Viewable(WindowId window);
  WmState State(WindowId window);
  // The client area in root coordinates; empty when the window is gone.
  Box ClientBox(WindowId window);
  // The client area once the window manager has it in place: once it has stayed put for a while
  // (openbox animates a window back from its minimised state), or as it is after a few seconds.
  Box SettledClientBox(WindowId window);
  // The client area grown by the window manager's frame around it.
  Box FrameBox(WindowId window);
  WindowId TransientFor(WindowId window);
  // The names of the atoms in the window's _NET_WM_STATE.
  std::vector<std::string> NetWmState(WindowId window);
  // The names of the atoms in a window property (_NET_WM_ALLOWED_ACTIONS, say).
  std::vector<std::string> AtomNames(WindowId window, const char* property);
  // The smallest and largest size the window asks for (WM_NORMAL_HINTS); 0 x 0 where it gives none.
  struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
  };
  struct SizeHints {
    Size min;
    Size max;
  };
  SizeHints NormalHints(WindowId window);
  std::vector<Icon> Icons(WindowId window);
  // The mapped override-redirect windows (pop-up menus), in stacking order, bottom first.
  std::vector<Box> Popups();

  // The screen's pixels in the box, clipped to the screen.
  ScreenImage Grab(const Box& box);

  // Asks the window manager to add or remove a state of the window (_NET_WM_STATE_FULLSCREEN,
  // say), as a task bar or a desktop's key binding asks it.
  void ChangeNetWmState(WindowId window, bool add, const char* state);
  // Counts the changes of the window's properties from now on, for PropertyChanges.
  void WatchProperties(WindowId window);
  // How often the property has changed since WatchProperties.
  int PropertyChanges(WindowId window, const char* property);

  // The 32-bit items of a window property (the motif hints, say); empty when it is not set.
  std::vector<unsigned long> Cardinals(WindowId window, const char* property, long max_items = 64);

 private:

  Display* display_;
  std::map<std::pair<WindowId, unsigned long>, int> property_changes_;  // by window and atom
};

}  // namespace mawarin::harness
