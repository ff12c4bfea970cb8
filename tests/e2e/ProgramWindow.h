#pragma once

// The program's window as the X server has it, for the end-to-end drivers.

#include <X11/Xlib.h>

namespace mawarin::e2e {

// Where the window's content lies on the screen: the content fills the window below its menu
// bar, so its top-left corner follows from the content's height.
struct ContentPlace {
  bool found = false;
  int left = 0;
  int top = 0;
  int width = 0;
};

inline ContentPlace FindContent(Display* display, ::Window window, int content_height) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return {};
  ::Window child = 0;
  int x = 0;
  int y = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  return {true, x, y + attributes.height - content_height, attributes.width};
}

// Asks the window to close, as its close box does.
inline void RequestClose(Display* display, ::Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

}  // namespace mawarin::e2e
