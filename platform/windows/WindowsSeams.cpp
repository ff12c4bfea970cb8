/*
 * Test hooks that stand in for the devices, the window system and the end of a session. Fake input
 * is held in file-scope values and served by plain functions installed as InputState's readers;
 * passing nullptr puts the real devices back. Mouse, key and close events are built here and sent
 * synchronously to a window's content widget or its top-level frame. Every picture returned goes
 * through PictureOf, so grabs, icons and the backing-store read all come back in one pixel format.
 */
#include "platform/windows/WindowsSeams.h"

#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QBackingStore>
#include <cstdlib>
#include <thread>

#include "platform/pictures/Picture.h"
#include "platform/pictures/internal/PictureBits.h"
#include "platform/windows/Application.h"
#include "platform/windows/InputState.h"
#include "platform/windows/Window.h"
#include "platform/windows/internal/AltKeySource.h"
#include "platform/windows/internal/DisplayLoss.h"
#include "platform/windows/internal/InputStateSource.h"
#include "platform/windows/internal/KeyPress.h"
#include "platform/windows/internal/QuitDeadline.h"
#include "platform/windows/internal/StopSignals.h"
#include "platform/windows/internal/WindowWidget.h"

namespace mawarin::seams {

namespace {

// Values the fake readers answer with. They are read only after the matching Use…Reader call has
// installed a reader.
bool g_fake_alt = false;
bool FakeAlt() { return g_fake_alt; }

bool g_fake_button_down = false;
bool FakeButton() { return g_fake_button_down; }

QPoint g_fake_pointer;
// The widget is ignored, so every window asking gets the same point.
QPoint FakePointer(const QWidget*) { return g_fake_pointer; }

// Stores the state before installing the reader, so the first read already sees it.
void SetFakeButton(bool down) {
  g_fake_button_down = down;
  UseButtonReader(FakeButton);
}

void Send(Window& window, QEvent::Type type, std::int32_t x, std::int32_t y, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
  WindowWidget& widget = window.Widget();
  const QPointF local(x, y);
  // The global position is derived from the local one, so handlers that read either get matching
  // points.
  QMouseEvent event(type, local, widget.mapToGlobal(local), button, buttons, Qt::NoModifier);
  // sendEvent delivers at once, so the event has been handled when this returns.
  QCoreApplication::sendEvent(&widget, &event);
}

Ref<Picture> PictureOf(const QImage& image) {
  // Converting to premultiplied ARGB32 gives every picture the same layout, whatever format the
  // grab or pixmap came in.
  return New<Picture>(std::make_unique<PictureBits>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied), 32));
}

}  // namespace

void AtNextLoopTurn(std::function<void()> action) {
  // A queued call on the application object runs the action only when the loop next processes
  // posted events, never inside this call.
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(action), Qt::QueuedConnection);
}

void RequestSessionSave() {
  if (const Ref<Application> app = TheApplication()) app->DeliverSessionSave();
}

void LoseDisplay(DisplayLossReport report) {
  // When WatchForDisplayLoss's handler is installed, this warning on the main thread itself ends
  // the process, and std::exit is reached only without it.
  if (report == DisplayLossReport::kX11) {
    qWarning("The X11 connection broke (error 1). Did the X11 server die?");
    std::exit(kDisplayLostStatus);
  }
  const char* message = report == DisplayLossReport::kWaylandFatalError
                            ? "The Wayland connection experienced a fatal error: Protocol error"
                            : "The Wayland connection broke. Did the Wayland compositor die?";
  // The Wayland reports are said on a thread other than the main one, which then ends the process
  // with _exit as the plugin does.
  std::thread([message] {
    qWarning("%s", message);
    ::_exit(kDisplayLostStatus);
  }).detach();
  // For the other Wayland reports this returns, and the caller runs the event loop while the
  // thread's report is handled.
  if (report != DisplayLossReport::kWaylandBrokeOnBothThreads) return;
  // Once the plugin's thread has told the platform, the main thread finds the connection dead
  // in its own next read, and says so as well.
  while (!DisplayGone()) std::this_thread::yield();
  // The wait above ends once the thread's warning has set DisplayGone, so this repeat comes
  // second.
  qWarning("%s", message);
}

void SetQuitDeadline(std::chrono::milliseconds length) { QuitDeadline::SetLength(length); }

bool QuitDeadlineRunning() { return QuitDeadline::Running(); }

void StandDownStopSignals() {
  StopSignals::StandDown();
  // Resets the length as well, so a length set by one test does not carry into the next.
  QuitDeadline::SetLength(QuitDeadline::kLength);
}

void SetAltKey(bool down) {
  g_fake_alt = down;
  UseAltKeyReader(FakeAlt);
}

// nullptr puts the keyboard back.
void UseRealAltKey() { UseAltKeyReader(nullptr); }

void SetFakeMouseButtonDown(bool down) {
  // A press is counted only on a change from up to down, so calling this with true twice counts
  // one press.
  if (down && !IsMouseButtonDown()) CountPress();
  SetFakeButton(down);
}

void SetFakePointer(std::int32_t x, std::int32_t y) {
  g_fake_pointer = QPoint(x, y);
  UsePointerReader(FakePointer);
}

void UseRealInputState() {
  UseButtonReader(nullptr);
  UsePointerReader(nullptr);
}

void FakeClickBetweenPolls() {
  CountPress();
  // The press is counted while the button ends up, so a poll sees a new press even though the
  // button never reads as down.
  SetFakeButton(false);
}

void SendMouseDown(Window& window, std::int32_t x, std::int32_t y) {
  SetFakePointer(x, y);
  // The fake state is set before sending, so handlers that query InputState during the event agree
  // with it.
  SetFakeButton(true);
  Send(window, QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
}

void SendMouseMove(Window& window, std::int32_t x, std::int32_t y) {
  SetFakePointer(x, y);
  const bool down = IsMouseButtonDown();
  // Dragging shows as LeftButton held only while the fake or real state says it is down.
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

void SendKey(Window& window, const std::string& text, char command_letter) {
  QKeyEvent event = KeyPress(text, command_letter);
  QCoreApplication::sendEvent(&window.Widget(), &event);
}

void SendModifierKey(Window& window) {
  QKeyEvent event(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  QCoreApplication::sendEvent(&window.Widget(), &event);
}

void ClickCloseBox(Window& window) {
  QCloseEvent event;
  // The close event goes to the top-level frame, as a click on the close box would.
  QCoreApplication::sendEvent(window.Widget().window(), &event);
}

void ActivateByWindowSystem(Window& window) { QApplication::setActiveWindow(window.Widget().window()); }

void MinimiseByWindowSystem(Window& window) {
  QWidget* frame = window.Widget().window();
  // Only the minimised flag changes; other state bits, such as maximised, are kept.
  frame->setWindowState(frame->windowState() | Qt::WindowMinimized);
}

void RestoreByWindowSystem(Window& window) {
  QWidget* frame = window.Widget().window();
  frame->setWindowState(frame->windowState() & ~Qt::WindowMinimized);
}

std::vector<std::string> MenuTitlesShown(Window& window) {
  std::vector<std::string> titles;
  // No menu bar yields an empty list.
  if (const auto* bar = window.Widget().window()->findChild<QMenuBar*>()) {
    for (const QAction* action : bar->actions()) titles.push_back(action->text().toStdString());
  }
  return titles;
}

Ref<Picture> WindowIcon(Window& window, std::int32_t size) {
  const QIcon icon = window.Widget().window()->windowIcon();
  // An empty Ref marks a window without an icon.
  if (icon.isNull()) return {};
  return PictureOf(icon.pixmap(size, size).toImage());
}

Ref<Picture> GrabWindow(Window& window) { return PictureOf(window.Widget().grab().toImage()); }

// Grabs the top-level frame, so the result includes the menu bar as well as the content.
Ref<Picture> GrabWholeWindow(Window& window) { return PictureOf(window.Widget().window()->grab().toImage()); }

Ref<Picture> ShownOnScreen(Window& window) {
  // The window's backing store holds what was last painted and sent; on the offscreen platform
  // it is the screen itself.
  const WindowWidget& content = window.Widget();
  QWidget* frame = content.window();
  QBackingStore* store = frame->backingStore();
  QPaintDevice* device = store != nullptr ? store->paintDevice() : nullptr;
  // Returns empty when there is no backing store or it is not backed by an image. The devType
  // check is what allows the cast below.
  if (device == nullptr || device->devType() != QInternal::Image) return {};
  const QImage& pixels = *static_cast<QImage*>(device);
  const qreal ratio = frame->devicePixelRatioF();
  // The content's rectangle in the frame's logical coordinates, which OnDevice turns into device
  // pixels using the frame's ratio.
  const QRect logical(content.mapTo(frame, QPoint(0, 0)), content.size());
  return PictureOf(pixels.copy(OnDevice(logical, ratio)));
}

}  // namespace mawarin::seams
