#pragma once

#include <string>

#include "platform/windows/MenuItem.h"

namespace mawarin {

// The menu-enabling pass over the application's menu bar: every item is enabled when its
// automatic enabling is on and disabled when it is off; then the application's and the
// frontmost window's EnableMenuItems events may enable, disable and check items.
void RunMenuEnablingPass();

// Chooses an item as the user does: runs the enabling pass and, when the item is enabled,
// carries out its command: the Quit item quits; any other goes to the frontmost window's handler
// of the item's name, else to the application's. False when the item was disabled.
bool SelectMenuItem(const Ref<MenuItem>& item);

// A key pressed with the Command key (Ctrl here): the item whose shortcut it is is selected.
// False when no item has that shortcut, and the key goes on to the window as a key press.
bool TakeMenuShortcut(char letter);

// Quits as the Quit item does: every window is asked to close, frontmost first (a window that
// cancels stops the quitting), then the application closes and the event loop ends.
void QuitApplication();

// Platform use only: the application's close and the end of the event loop, once the last window
// has gone.
void FinishApplication();

// Platform use only: quits as the Quit item does once the display has gone (see DisplayLoss).
// Every window closes, a window that declines included, since none can be shown any more; then
// the application closes.
void QuitWithoutDisplay();

}  // namespace mawarin
