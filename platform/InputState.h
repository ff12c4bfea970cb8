#pragma once

#include <cstdint>

namespace mawarin {

class Window;

// The state of the input devices at the moment of the call, independent of the events that
// have been handled so far. Tests may replace it (TestSeams.h).

// Whether a mouse button is down now.
bool IsMouseButtonDown();

// The pointer's position in the coordinates of the window's content; in screen coordinates
// when there is no window.
std::int32_t PointerX(const Window* window);
std::int32_t PointerY(const Window* window);

// Starts following presses and releases application-wide; the runtime calls it once.
void StartFollowingInput();

}  // namespace mawarin
