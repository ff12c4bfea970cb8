#include "platform/windows/InputState.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>

#include "platform/windows/WindowsSeams.h"
#include "platform/windows/Window.h"
#include "platform/windows/internal/WindowWidget.h"

namespace mawarin {

namespace {

bool g_button_down = false;
// Presses seen so far, for the pollers; only its changes matter, so a press seen twice (on its
// way from a window to a widget) does no harm.
std::uint64_t g_press_count = 0;

bool g_fake_button_active = false;
bool g_fake_button_down = false;
bool g_fake_pointer_active = false;
std::int32_t g_fake_pointer_x = 0;
std::int32_t g_fake_pointer_y = 0;

// Sees every mouse press and release of the application before any widget does, so the answer
// does not depend on which handlers have run.
class ButtonFollower : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        g_button_down = true;
        ++g_press_count;
        break;
      case QEvent::MouseButtonRelease:
        g_button_down = static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }
};

QPoint RealPointer(const Window* window) {
  const QPoint global = QCursor::pos();
  return window != nullptr ? window->Widget().mapFromGlobal(global) : global;
}

}  // namespace

void StartFollowingInput() {
  static bool started = false;
  if (started || QCoreApplication::instance() == nullptr) return;
  started = true;
  QCoreApplication::instance()->installEventFilter(new ButtonFollower(QCoreApplication::instance()));
}

bool IsMouseButtonDown() { return g_fake_button_active ? g_fake_button_down : g_button_down; }

MouseButtonPoll::MouseButtonPoll() : presses_seen_(g_press_count) {}

bool MouseButtonPoll::Poll() {
  pressed_since_previous_ = g_press_count != presses_seen_;
  presses_seen_ = g_press_count;
  return IsMouseButtonDown() || pressed_since_previous_;
}

std::int32_t PointerX(const Window* window) {
  return g_fake_pointer_active ? g_fake_pointer_x : RealPointer(window).x();
}

std::int32_t PointerY(const Window* window) {
  return g_fake_pointer_active ? g_fake_pointer_y : RealPointer(window).y();
}

namespace seams {

namespace {
void SetFakeButton(bool down) {
  g_fake_button_active = true;
  g_fake_button_down = down;
}
}  // namespace

void SetFakeMouseButtonDown(bool down) {
  if (down && !IsMouseButtonDown()) ++g_press_count;
  SetFakeButton(down);
}

void FakeClickBetweenPolls() {
  ++g_press_count;
  SetFakeButton(false);
}

void SetFakePointer(std::int32_t x, std::int32_t y) {
  g_fake_pointer_active = true;
  g_fake_pointer_x = x;
  g_fake_pointer_y = y;
}

void UseRealInputState() {
  g_fake_button_active = false;
  g_fake_pointer_active = false;
}

namespace {
void Send(Window& window, QEvent::Type type, std::int32_t x, std::int32_t y, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
  WindowWidget& widget = window.Widget();
  const QPointF local(x, y);
  QMouseEvent event(type, local, widget.mapToGlobal(local), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &event);
}
}  // namespace

void SendMouseDown(Window& window, std::int32_t x, std::int32_t y) {
  SetFakePointer(x, y);
  SetFakeButton(true);
  Send(window, QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
}

void SendMouseMove(Window& window, std::int32_t x, std::int32_t y) {
  SetFakePointer(x, y);
  const bool down = IsMouseButtonDown();
  Send(window, QEvent::MouseMove, x, y, Qt::NoButton, down ? Qt::LeftButton : Qt::NoButton);
}

void SendMouseUp(Window& window, std::int32_t x, std::int32_t y) {
  SetFakePointer(x, y);
  SetFakeButton(false);
  Send(window, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
}

void SendMouseLeave(Window& window) {
  QEvent event(QEvent::Leave);
  QCoreApplication::sendEvent(&window.Widget(), &event);
}

}  // namespace seams

}  // namespace mawarin
