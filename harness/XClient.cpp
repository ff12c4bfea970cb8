/*
 * Holds one Xlib connection to a display and reads the window state that a test checks. It finds
 * windows by title, reads their EWMH and ICCCM properties (state, size hints, icons, frame
 * extents), takes their boxes in root coordinates and grabs screen pixels. It can also send
 * _NET_WM_STATE requests to the window manager and count property changes. Most property reads go
 * through Cardinals, which gives an empty result whenever a read fails, so a window that has
 * vanished looks like one with no property. Property changes are counted only after
 * WatchProperties has selected them for that window.
 */
#include "harness/XClient.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>

#include "harness/WaitUntil.h"

namespace mawarin::harness {
namespace {

// Windows come and go while a test reads them; a read of a window that has just gone fails
// quietly instead of ending the test program.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XClient::XClient(const std::string& display_name) : display_(XOpenDisplay(display_name.c_str())) {
  // Xlib keeps one error handler for the whole process, so this handler also covers every other
  // connection the test program opens.
  XSetErrorHandler(IgnoreErrors);
}

XClient::~XClient() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

// Reads at most max_items 32-bit items of any type; items past that are dropped. It returns an
// empty vector when the property is missing, is not of format 32, or cannot be read.
std::vector<unsigned long> XClient::Cardinals(WindowId window, const char* property, long max_items) {
  std::vector<unsigned long> values;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const Atom name = XInternAtom(display_, property, False);
  if (XGetWindowProperty(display_, window, name, 0, max_items, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && format == 32) {
    // Xlib hands 32-bit items over as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    values.assign(items, items + count);
  }
  if (data != nullptr) XFree(data);
  return values;
}

std::string XClient::Title(WindowId window) {
  std::string title;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Only _NET_WM_NAME is read, with up to 256 items of 4 bytes (1024 bytes). A window that sets
  // only WM_NAME has an empty title here.
  const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
  if (XGetWindowProperty(display_, window, name, 0, 256, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && format == 8) {
    title.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return title;
}

XClient::WindowId XClient::FindWindow(const std::string& title) {
  const Window root = DefaultRootWindow(display_);
  // Under a window manager, the root's children are its frames, so the manager's client list is
  // used first. Without a manager, the list is empty and the root's children are searched instead.
  // The first window whose title matches wins; 0 means none.
  std::vector<unsigned long> candidates = Cardinals(root, "_NET_CLIENT_LIST", 1024);
  if (candidates.empty()) {
    Window root_return = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, root, &root_return, &parent, &children, &count) != 0 && children != nullptr) {
      candidates.assign(children, children + count);
      XFree(children);
    }
  }
  for (const unsigned long window : candidates) {
    if (Title(window) == title) return window;
  }
  return 0;
}

XClient::WindowId XClient::ActiveWindow() {
  // Without _NET_ACTIVE_WINDOW, the input focus is used, and it can be None or PointerRoot instead
  // of a window.
  const std::vector<unsigned long> active = Cardinals(DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", 1);
  if (!active.empty()) return active[0];
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  return focus;
}

bool XClient::Viewable(WindowId window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display_, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

XClient::WmState XClient::State(WindowId window) {
  // No WM_STATE means no window manager has managed the window. WithdrawnState and any unknown
  // value map to kWithdrawn.
  const std::vector<unsigned long> state = Cardinals(window, "WM_STATE", 2);
  if (state.empty()) return WmState::kNone;
  switch (state[0]) {
    case NormalState: return WmState::kNormal;
    case IconicState: return WmState::kIconic;
    default: return WmState::kWithdrawn;
  }
}

Box XClient::ClientBox(WindowId window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display_, window, &attributes) == 0) return {};
  int x = 0;
  int y = 0;
  Window child = 0;
  // The attributes' x and y are relative to the parent, which is a frame under a window manager,
  // so the origin is translated to root coordinates. A window that has gone gives an empty box.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

Box XClient::SettledClientBox(WindowId window) {
  using namespace std::chrono_literals;
  Box box = ClientBox(window);
  auto since = std::chrono::steady_clock::now();
  // The box counts as settled once it has stayed the same for 200 ms, checked every 10 ms. After 5
  // s the latest box is returned, settled or not.
  WaitUntil(
      [&] {
        const Box now = ClientBox(window);
        if (now.x != box.x || now.y != box.y || now.width != box.width || now.height != box.height) {
          box = now;
          since = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - since >= 200ms;
      },
      5s);
  return box;
}

Box XClient::FrameBox(WindowId window) {
  Box box = ClientBox(window);
  // The extents come in the order left, right, top, bottom. For example, a client at (100, 50) of
  // 300x200 with extents 1, 1, 20, 1 gives a frame at (99, 30) of 302x222.
  const std::vector<unsigned long> extents = Cardinals(window, "_NET_FRAME_EXTENTS", 4);
  if (extents.size() == 4) {
    const int left = static_cast<int>(extents[0]);
    const int right = static_cast<int>(extents[1]);
    const int top = static_cast<int>(extents[2]);
    const int bottom = static_cast<int>(extents[3]);
    box = {box.x - left, box.y - top, box.width + left + right, box.height + top + bottom};
  }
  return box;
}

void XClient::ChangeNetWmState(WindowId window, bool add, const char* state) {
  constexpr long kRemove = 0;
  constexpr long kAdd = 1;
  constexpr long kFromAPager = 2;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = add ? kAdd : kRemove;
  event.xclient.data.l[1] = static_cast<long>(XInternAtom(display_, state, False));
  // The second property slot, data.l[2], stays zero. The source value 2 marks the request as
  // coming straight from the user.
  event.xclient.data.l[3] = kFromAPager;
  // The request goes to the root window with both substructure masks, as EWMH asks, so the window
  // manager receives it. XSync sends it before the method returns.
  XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display_, False);
}

void XClient::WatchProperties(WindowId window) {
  // This replaces this client's event mask on the window. XSync makes sure the selection holds
  // before the test causes any change.
  XSelectInput(display_, window, PropertyChangeMask);
  XSync(display_, False);
}

int XClient::PropertyChanges(WindowId window, const char* property) {
  XSync(display_, False);
  // Drains every pending event, counting only PropertyNotify per window and atom; all other events
  // are dropped.
  while (XPending(display_) > 0) {
    XEvent event{};
    XNextEvent(display_, &event);
    if (event.type == PropertyNotify) ++property_changes_[{event.xproperty.window, event.xproperty.atom}];
  }
  // Counts add up across calls, so the result is the total since watching began. A property that
  // has never changed gives 0.
  return property_changes_[{window, XInternAtom(display_, property, False)}];
}

XClient::WindowId XClient::TransientFor(WindowId window) {
  Window owner = 0;
  return XGetTransientForHint(display_, window, &owner) != 0 ? owner : 0;
}

std::vector<std::string> XClient::NetWmState(WindowId window) { return AtomNames(window, "_NET_WM_STATE"); }

// At most 64 atoms are read; an atom whose name cannot be fetched is skipped.
std::vector<std::string> XClient::AtomNames(WindowId window, const char* property) {
  std::vector<std::string> names;
  for (const unsigned long atom : Cardinals(window, property, 64)) {
    if (char* name = XGetAtomName(display_, atom)) {
      names.emplace_back(name);
      XFree(name);
    }
  }
  return names;
}

XClient::SizeHints XClient::NormalHints(WindowId window) {
  // WM_NORMAL_HINTS: flags, then x, y, width and height (unused), then the minimum and maximum.
  constexpr unsigned long kMinSize = 1UL << 4;
  constexpr unsigned long kMaxSize = 1UL << 5;
  // Items 1 to 4 are skipped; index 5 and 6 hold the minimum width and height, 7 and 8 the
  // maximum, so at least 9 items are needed.
  const std::vector<unsigned long> hints = Cardinals(window, "WM_NORMAL_HINTS", 18);
  SizeHints size;
  if (hints.size() < 9) return size;
  if (hints[0] & kMinSize) size.min = {static_cast<int>(hints[5]), static_cast<int>(hints[6])};
  if (hints[0] & kMaxSize) size.max = {static_cast<int>(hints[7]), static_cast<int>(hints[8])};
  return size;
}

std::vector<XClient::Icon> XClient::Icons(WindowId window) {
  std::vector<Icon> icons;
  // The property is a run of icons, each a width, a height and then width × height ARGB pixels: a
  // 16x16 icon takes 2 + 256 items.
  const std::vector<unsigned long> data = Cardinals(window, "_NET_WM_ICON", 1 << 20);
  std::size_t at = 0;
  while (at + 2 <= data.size()) {
    Icon icon;
    icon.width = static_cast<int>(data[at]);
    icon.height = static_cast<int>(data[at + 1]);
    const std::size_t size = static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height);
    at += 2;
    // Reading stops at the first icon with a size that is zero or less, or with fewer pixels than
    // its size needs; the icons read before it are kept.
    if (icon.width <= 0 || icon.height <= 0 || at + size > data.size()) break;
    for (std::size_t i = 0; i < size; ++i) icon.argb.push_back(static_cast<std::uint32_t>(data[at + i]));
    at += size;
    icons.push_back(std::move(icon));
  }
  return icons;
}

std::vector<Box> XClient::Popups() {
  std::vector<Box> popups;
  Window root_return = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // Override-redirect windows bypass the window manager, so they are found among the root's
  // children, and their x and y are already root coordinates. Windows of 16 pixels or less in
  // either direction are left out.
  if (XQueryTree(display_, DefaultRootWindow(display_), &root_return, &parent, &children, &count) == 0) return popups;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, children[i], &attributes) != 0 && attributes.override_redirect &&
        attributes.map_state == IsViewable && attributes.width > 16 && attributes.height > 16) {
      popups.push_back({attributes.x, attributes.y, attributes.width, attributes.height});
    }
  }
  if (children != nullptr) XFree(children);
  return popups;
}

ScreenImage XClient::Grab(const Box& wanted) {
  const Window root = DefaultRootWindow(display_);
  const Box screen{0, 0, DisplayWidth(display_, DefaultScreen(display_)), DisplayHeight(display_, DefaultScreen(display_))};
  const int x0 = std::max(wanted.x, screen.x);
  const int y0 = std::max(wanted.y, screen.y);
  // The wanted box is clipped to the screen. For example, (-10, 0) of 100x100 becomes (0, 0) of
  // 90x100; a box wholly off screen gives an empty image.
  const Box box{x0, y0, std::min(wanted.Right(), screen.Right()) - x0, std::min(wanted.Bottom(), screen.Bottom()) - y0};
  if (box.Empty()) return {};
  XImage* image = XGetImage(display_, root, box.x, box.y, static_cast<unsigned>(box.width),
                            static_cast<unsigned>(box.height), AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::vector<Rgb> pixels;
  pixels.reserve(static_cast<std::size_t>(box.width * box.height));
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      // Red, green and blue are taken from bits 16–23, 8–15 and 0–7. Pixels are stored row by row,
      // matching ScreenImage::At's y * width + x.
      pixels.push_back({static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)});
    }
  }
  XDestroyImage(image);
  return ScreenImage(box, std::move(pixels));
}

}  // namespace mawarin::harness
