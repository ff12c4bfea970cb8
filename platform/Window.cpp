#include "platform/Window.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>
#include <QString>

#include "platform/Control.h"
#include "platform/ControlWidget.h"
#include "platform/HandlerBoundary.h"
#include "platform/Picture.h"
#include "platform/PictureBits.h"
#include "platform/TestSeams.h"
#include "platform/WindowWidget.h"

namespace mawarin {

namespace {
// The open windows, frontmost first. They keep themselves alive while open.
std::vector<Ref<Window>>& OpenWindows() {
  static std::vector<Ref<Window>> windows;
  return windows;
}
}  // namespace

int WindowCount() { return static_cast<int>(OpenWindows().size()); }

Ref<Window> WindowAt(int index) {
  if (index < 0 || index >= WindowCount()) return {};
  return OpenWindows()[static_cast<std::size_t>(index)];
}

void ReleaseOpenWindows() {
  std::vector<Ref<Window>> windows;
  windows.swap(OpenWindows());
}

void Window::BroughtToFront() {
  if (!IsOpen()) return;
  auto& windows = OpenWindows();
  std::erase_if(windows, [this](const Ref<Window>& w) { return w.Get() == this; });
  windows.insert(windows.begin(), SelfRef(this));
}

WindowWidget::WindowWidget(Window& owner) : owner_(owner) {
  setMouseTracking(true);
  setFixedSize(owner.Width(), owner.Height());
  setWindowTitle(QString::fromStdString(owner.Title()));
}

void WindowWidget::mousePressEvent(QMouseEvent* event) {
  // Only the first button down starts a press; others join it.
  if (event->buttons() != event->button()) return;
  const QPoint at = event->position().toPoint();
  owner_.RouteMouseDown(at.x(), at.y());
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  owner_.RouteMouseMove(at.x(), at.y(), event->buttons() != Qt::NoButton);
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->buttons() != Qt::NoButton) return;
  const QPoint at = event->position().toPoint();
  owner_.RouteMouseUp(at.x(), at.y());
}

void WindowWidget::leaveEvent(QEvent*) { owner_.RouteMouseLeave(); }

void WindowWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) owner_.BroughtToFront();
  QWidget::changeEvent(event);
}

Window::Window(std::int32_t width, std::int32_t height, const std::string& title)
    : width_(width), height_(height), title_(title), widget_(std::make_unique<WindowWidget>(*this)) {}

Window::~Window() {
  // Controls may outlive their window; their widgets leave it before it goes.
  for (const Ref<Control>& control : controls_) control->DetachWidget();
}

void Window::SetTitle(const std::string& title) {
  title_ = title;
  widget_->setWindowTitle(QString::fromStdString(title));
}

void Window::AddControl(const Ref<Control>& control, const std::string& name) {
  controls_.push_back(control);
  control->AttachTo(*this, name);
  if (opened_) RunHandler("Control.Open", [&] { control->DeliverOpen(); });
}

Ref<Control> Window::FindControl(const std::string& name) const {
  for (const Ref<Control>& control : controls_) {
    if (control->Name() == name) return control;
  }
  return {};
}

void Window::Show() {
  if (!opened_) {
    opened_ = true;
    OpenControls();
    RunHandler("Window.Open", [this] { Event_Open(); });
  }
  if (closed_) return;
  widget_->show();
  BroughtToFront();
}

void Window::OpenControls() {
  // A snapshot: an Open handler may add controls, which open as they are added.
  const std::vector<Ref<Control>> opening = controls_;
  for (const Ref<Control>& control : opening) {
    RunHandler("Control.Open", [&] { control->DeliverOpen(); });
  }
}

void Window::Close() {
  closed_ = true;
  widget_->hide();
  std::erase_if(OpenWindows(), [this](const Ref<Window>& w) { return w.Get() == this; });
}

void Window::UpdateNow() {
  for (const Ref<Control>& control : controls_) {
    ControlWidget* widget = control->Widget();
    if (widget != nullptr && widget->RepaintRequested()) widget->repaint();
  }
}

Ref<Control> Window::ControlAt(std::int32_t x, std::int32_t y) const {
  // The control added last lies on top.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    const Control& c = **it;
    if (x >= c.Left() && x < c.Left() + c.Width() && y >= c.Top() && y < c.Top() + c.Height()) return *it;
  }
  return {};
}

void Window::Hover(const Ref<Control>& control) {
  if (control == hovered_) return;
  const Ref<Control> left = hovered_;
  hovered_ = control;
  if (left) RunHandler("Canvas.MouseExit", [&] { left->DeliverMouseExit(); });
  if (control) RunHandler("Canvas.MouseEnter", [&] { control->DeliverMouseEnter(); });
  ApplyCursor();
}

void Window::ControlCursorChanged(const Control& control) {
  if (hovered_.Get() == &control) ApplyCursor();
}

void Window::ApplyCursor() {
  const Ref<MouseCursor> cursor = hovered_ ? hovered_->MouseCursor() : Ref<MouseCursor>();
  if (!cursor) {
    widget_->unsetCursor();
    return;
  }
  const QPixmap image = QPixmap::fromImage(cursor->Image()->Bits().Drawable());
  widget_->setCursor(QCursor(image, cursor->HotX(), cursor->HotY()));
}

void Window::RouteMouseDown(std::int32_t x, std::int32_t y) {
  std::shared_ptr<Object> keep = weak_from_this().lock();
  Hover(ControlAt(x, y));
  const Ref<Control> target = ControlAt(x, y);
  if (!target) return;
  bool taken = false;
  RunHandler("Canvas.MouseDown", [&] { taken = target->DeliverMouseDown(x - target->Left(), y - target->Top()); });
  captured_ = taken ? target : Ref<Control>();
}

void Window::RouteMouseMove(std::int32_t x, std::int32_t y, bool button_down) {
  std::shared_ptr<Object> keep = weak_from_this().lock();
  Hover(ControlAt(x, y));
  if (const Ref<Control> target = captured_) {
    RunHandler("Canvas.MouseDrag", [&] { target->DeliverMouseDrag(x - target->Left(), y - target->Top()); });
  } else if (const Ref<Control> under = hovered_; under && !button_down) {
    RunHandler("Canvas.MouseMove", [&] { under->DeliverMouseMove(x - under->Left(), y - under->Top()); });
  }
}

void Window::RouteMouseUp(std::int32_t x, std::int32_t y) {
  std::shared_ptr<Object> keep = weak_from_this().lock();
  Hover(ControlAt(x, y));
  const Ref<Control> target = captured_;
  captured_.Clear();
  if (target) RunHandler("Canvas.MouseUp", [&] { target->DeliverMouseUp(x - target->Left(), y - target->Top()); });
}

void Window::RouteMouseLeave() {
  std::shared_ptr<Object> keep = weak_from_this().lock();
  Hover(Ref<Control>());
}

namespace testing {
Ref<Picture> GrabWindow(Window& window) {
  QImage image = window.Widget().grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return New<Picture>(std::make_unique<PictureBits>(std::move(image), 32));
}
}  // namespace testing

}  // namespace mawarin
