#pragma once

// Inside the platform only: the open windows in their order, and the modal box among them.

#include <cstddef>

#include "platform/base/Object.h"

namespace mawarin {

class PlatformWindow;
class Window;

// An open window, kept alive by the list while it is open.
struct ListedWindow {
  Ref<Window> window;
  PlatformWindow* platform = nullptr;

  explicit operator bool() const { return platform != nullptr; }
};

// The open windows, frontmost first. A modal box stays in front of the windows it blocks: a
// window brought to the front goes behind an open modal box, unless it is the box.
class WindowOrder {
 public:
  static std::size_t Count();
  // Empty when there is no open window at that index.
  static ListedWindow At(std::size_t index);

  // A window that opens goes in front of all.
  static void ListOpened(const ListedWindow& opened);
  static void BringToFront(const ListedWindow& window);
  // The window system made the window the active one. A window that a modal box blocks comes to
  // the front only while the box is out of sight; the box is shown again instead.
  static void Activated(const ListedWindow& window);
  static void Unlist(const PlatformWindow& window);
  // Lets go of every window still open.
  static void ReleaseAll();

  // The open window that blocks the others, if any.
  static ListedWindow ModalWindow();
  // The window nearest the front, other than `except`, that is on the screen and not minimised.
  static ListedWindow FrontInSight(const PlatformWindow* except);
  // A modal box that the window system minimised while a window it blocks is still in sight is
  // shown again: the player is never left with a window that does not answer and nothing saying
  // why. Checked once the window system's current event is done, when every window's state is
  // known.
  static void KeepModalBoxInSight();
};

}  // namespace mawarin
