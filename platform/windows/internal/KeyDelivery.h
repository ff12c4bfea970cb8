#pragma once

// Inside the platform only: how a key press reaches a window.

class QKeyEvent;

namespace mawarin {

class PlatformWindow;

// A key that reaches a window means the window is the one in front. A Command-key letter is the
// shortcut of a menu item, taken after the menu-enabling pass, unless a modal box is in front or
// no item has it; any other key goes to the window's own key handling. A modifier key alone is
// left to Qt.
void DeliverKey(PlatformWindow& window, QKeyEvent& event);

}  // namespace mawarin
