#pragma once

// Hooks into the windows room, for tests (and the in-process probes in bench/) only: the input
// devices, the window system and the end of a session as the test makes them.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace mawarin {
class Picture;
class Window;
}

namespace mawarin::seams {

// --- The end of a session

// Runs the action at the event loop's next turn, also while timers are manual.
void AtNextLoopTurn(std::function<void()> action);
// The desktop's session manager asks the program to save, as before a logout.
void RequestSessionSave();
// The display goes away as the platform plugins report it and end the program.
enum class DisplayLossReport {
  // The main thread says "The X11 connection broke …" and the plugin calls exit.
  kX11,
  // A thread of the plugin's says "The Wayland connection broke …" and calls _exit once the
  // message is out, while the main thread runs the event loop (the caller's RunEventLoop).
  kWaylandBroke,
  // As kWaylandBroke, and the main thread, reading the dead connection too, says it again.
  kWaylandBrokeOnBothThreads,
  // A thread of the plugin's says "The Wayland connection experienced a fatal error: …" (a
  // protocol error) and calls _exit, while the main thread runs the event loop.
  kWaylandFatalError,
};
// Returns only where the main thread is to run the event loop (the plugin's thread reports).
void LoseDisplay(DisplayLossReport report);
// The deadline that the first stop signal starts: its length (10 s unless set; the line it
// writes says 10 s all the same) and whether it is running now.
void SetQuitDeadline(std::chrono::milliseconds length);
bool QuitDeadlineRunning();
// In the program the stop signals stay caught, and their deadline runs, to the end of the
// process. This gives them their former handling back, with no deadline running and the length
// of 10 s, for the next test in the same process.
void StandDownStopSignals();

// --- Input state

// The Option (Alt) key as AsyncAltKey reports it.
void SetAltKey(bool down);
void UseRealAltKey();

// Once set, the fake button state and pointer position (in the coordinates of whichever window
// asks) are answered until UseRealInputState.
void SetFakeMouseButtonDown(bool down);
void SetFakePointer(std::int32_t x, std::int32_t y);
void UseRealInputState();

// SetFakeMouseButtonDown(true) while the button is up counts as a press for MouseButtonPoll, as
// do the presses that SendMouseDown delivers. This one is a whole click, pressed and released
// again, between two polls: the button is up afterwards.
void FakeClickBetweenPolls();

// --- Events as the window system delivers them

// Mouse events delivered to a window's content at points in the window's coordinates. Each also
// sets the fake pointer and button state to match.
void SendMouseDown(Window& window, std::int32_t x, std::int32_t y);
void SendMouseMove(Window& window, std::int32_t x, std::int32_t y);
void SendMouseUp(Window& window, std::int32_t x, std::int32_t y);
void SendMouseLeave(Window& window);

// Key presses delivered to a window: a key with its text, or (command_letter 'A'..'Z') that
// letter with the Command key; a modifier key alone; the close box.
void SendKey(Window& window, const std::string& text, char command_letter = 0);
void SendModifierKey(Window& window);
void ClickCloseBox(Window& window);

// What a window manager does on its own: make a window the active one (as after a click on it or
// Alt+Tab), minimise it, and restore it from its minimised state.
void ActivateByWindowSystem(Window& window);
void MinimiseByWindowSystem(Window& window);
void RestoreByWindowSystem(Window& window);

// --- What a window shows

// The titles of the menus along the window's menu bar, as it shows them.
std::vector<std::string> MenuTitlesShown(Window& window);
// The icon that the window hands to the window system, at the given size; empty when it has none.
Ref<Picture> WindowIcon(Window& window, std::int32_t size);
// What the window's content shows now, painted afresh into a picture of the screen's device
// pixels (twice the window's size on a screen of ratio 2).
Ref<Picture> GrabWindow(Window& window);
// The same for the whole window: its menu bar and its content.
Ref<Picture> GrabWholeWindow(Window& window);
// What the window's content shows on the screen now, in the screen's device pixels: the pixels
// last sent there, read back without painting anything; empty before the window was first on
// the screen.
Ref<Picture> ShownOnScreen(Window& window);

}  // namespace mawarin::seams
