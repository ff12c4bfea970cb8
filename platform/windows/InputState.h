#pragma once

#include <cstdint>

namespace mawarin {

class WindowWidget;

// The state of the input devices at the moment of the call, independent of the events that
// have been handled so far. Tests may replace it (WindowsSeams.h).

// Whether a mouse button is down now.
bool IsMouseButtonDown();

// The pointer's position in the coordinates of a window's content (Window::Widget); in screen
// coordinates when there is none.
std::int32_t PointerX(const WindowWidget* content);
std::int32_t PointerY(const WindowWidget* content);

// Starts following presses and releases application-wide; the runtime calls it once.
void StartFollowingInput();

// A reader of the mouse button that is polled once in a while and must not miss a quick click:
// a press and release that both fall between two polls would never be seen as "down now".
// Each reader keeps its own place, so readers do not take presses from one another.
class MouseButtonPoll {
 public:
  MouseButtonPoll();

  // Whether the button is down now, or was pressed since this reader's previous Poll.
  bool Poll();
  // Whether the latest Poll found a press that began after the Poll before it, so that a press
  // seen then and a new one made since are told apart even when the button is down at both.
  bool PressedSincePrevious() const { return pressed_since_previous_; }

 private:
  std::uint64_t presses_seen_;
  bool pressed_since_previous_ = false;
};

}  // namespace mawarin
