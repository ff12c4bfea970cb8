#include "platform/windows/InputState.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>

#include "platform/windows/internal/InputStateSource.h"
#include "platform/windows/internal/WindowWidget.h"

namespace mawarin {

namespace {

bool g_button_down = false;
// Presses seen so far, for the pollers; only its changes matter, so a press seen twice (on its
// way from a window to a widget) does no harm.
std::uint64_t g_press_count = 0;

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

bool DeviceButton() { return g_button_down; }

QPoint DevicePointer(const QWidget* content) {
  const QPoint global = QCursor::pos();
  return content != nullptr ? content->mapFromGlobal(global) : global;
}

ButtonReader g_button_reader = DeviceButton;
PointerReader g_pointer_reader = DevicePointer;

}  // namespace

void StartFollowingInput() {
  static bool started = false;
  if (started || QCoreApplication::instance() == nullptr) return;
  started = true;
  QCoreApplication::instance()->installEventFilter(new ButtonFollower(QCoreApplication::instance()));
}

bool IsMouseButtonDown() { return g_button_reader(); }

MouseButtonPoll::MouseButtonPoll() : presses_seen_(g_press_count) {}

bool MouseButtonPoll::Poll() {
  pressed_since_previous_ = g_press_count != presses_seen_;
  presses_seen_ = g_press_count;
  return IsMouseButtonDown() || pressed_since_previous_;
}

std::int32_t PointerX(const WindowWidget* content) { return g_pointer_reader(content).x(); }

std::int32_t PointerY(const WindowWidget* content) { return g_pointer_reader(content).y(); }

void UseButtonReader(ButtonReader reader) { g_button_reader = reader != nullptr ? reader : DeviceButton; }

void UsePointerReader(PointerReader reader) { g_pointer_reader = reader != nullptr ? reader : DevicePointer; }

void CountPress() { ++g_press_count; }

}  // namespace mawarin
