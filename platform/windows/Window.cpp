#include "platform/windows/Window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QString>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

#include "platform/windows/Application.h"
#include "platform/windows/Control.h"
#include "platform/windows/internal/ControlWidget.h"
#include "platform/windows/internal/DisplayLoss.h"
#include "platform/base/HandlerBoundary.h"
#include "platform/windows/internal/MenuBarView.h"
#include "platform/windows/MenuCommands.h"
#include "platform/pictures/internal/NativeCursor.h"
#include "platform/clock/Timer.h"
#include "platform/windows/internal/WaylandToplevel.h"
#include "platform/windows/internal/WindowOrder.h"
#include "platform/windows/internal/WindowPlacement.h"
#include "platform/windows/internal/WindowWidget.h"

namespace mawarin {

namespace {

bool IsModifierOnly(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_unknown:
      return true;
    default:
      return false;
  }
}

ScreenRect ToScreenRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// Keys go to the window's own key handling, which takes Command-key shortcuts after the
// menu-enabling pass; a key that reaches a window means it is the one in front.
void DeliverKey(Window& window, QKeyEvent* event) {
  if (IsModifierOnly(event->key())) {
    event->ignore();
    return;
  }
  std::shared_ptr<Object> keep = window.weak_from_this().lock();
  window.BroughtToFront();
  const bool command = event->modifiers().testFlag(Qt::ControlModifier);
  if (command && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z && !window.IsModal()) {
    const char letter = static_cast<char>('A' + (event->key() - Qt::Key_A));
    if (TakeMenuShortcut(letter)) return;
  }
  window.DeliverKeyDown(event->text().toStdString());
}

}  // namespace

int WindowCount() { return static_cast<int>(WindowOrder::Count()); }

Ref<Window> WindowAt(int index) {
  if (index < 0) return {};
  return WindowOrder::At(static_cast<std::size_t>(index)).window;
}

void ReleaseOpenWindows() { WindowOrder::ReleaseAll(); }

// --- Widgets

WindowWidget::WindowWidget(Window& owner, QWidget* parent) : QWidget(parent), owner_(&owner) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
}

void WindowWidget::mousePressEvent(QMouseEvent* event) {
  // Only the first button down starts a press; others join it.
  if (owner_ == nullptr || event->buttons() != event->button()) return;
  const QPoint at = event->position().toPoint();
  std::shared_ptr<Object> keep = owner_->weak_from_this().lock();
  owner_->BroughtToFront();
  owner_->RouteMouseDown(at.x(), at.y());
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event) {
  if (owner_ == nullptr) return;
  const QPoint at = event->position().toPoint();
  owner_->RouteMouseMove(at.x(), at.y(), event->buttons() != Qt::NoButton);
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (owner_ == nullptr || event->buttons() != Qt::NoButton) return;
  const QPoint at = event->position().toPoint();
  owner_->RouteMouseUp(at.x(), at.y());
}

void WindowWidget::leaveEvent(QEvent*) {
  if (owner_ != nullptr) owner_->RouteMouseLeave();
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
  if (owner_ == nullptr) {
    event->ignore();
    return;
  }
  DeliverKey(*owner_, event);
}

WindowFrame::WindowFrame(Window& owner) : owner_(&owner), content_(new WindowWidget(owner, this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (WaylandToplevel::Native()) {
    wayland_ = std::make_unique<WaylandToplevel>(*this, *layout, *content_);
  } else {
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(content_);
  }
}

WindowFrame::~WindowFrame() = default;

void WindowFrame::Orphan() {
  owner_ = nullptr;
  content_->Orphan();
}

void WindowFrame::ShowMenus(MenuBarView* menus) { layout()->setMenuBar(menus); }

void WindowFrame::keyPressEvent(QKeyEvent* event) {
  // Keys that the menu bar left over belong to the window.
  if (owner_ == nullptr) {
    event->ignore();
    return;
  }
  DeliverKey(*owner_, event);
}

void WindowFrame::changeEvent(QEvent* event) {
  // The window system's activation and minimising reach the top-level widget only.
  if (owner_ != nullptr) {
    std::shared_ptr<Object> keep = owner_->weak_from_this().lock();
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) owner_->Activated();
    if (event->type() == QEvent::WindowStateChange) owner_->StateChanged();
  }
  QWidget::changeEvent(event);
}

void WindowFrame::showEvent(QShowEvent* event) {
  if (wayland_) wayland_->Shown();
  QWidget::showEvent(event);
}

void WindowFrame::resizeEvent(QResizeEvent* event) {
  if (wayland_) wayland_->Resized();
  QWidget::resizeEvent(event);
}

void WindowFrame::closeEvent(QCloseEvent* event) {
  // The window decides, through its own closing; Qt only hides what the window closed.
  event->ignore();
  if (owner_ == nullptr || !owner_->ClosesFromTitleBar()) return;
  std::shared_ptr<Object> keep = owner_->weak_from_this().lock();
  owner_->CloseFor(false);
}

// --- Window

Window::Window() : Window(0, 0, std::string()) {}

Window::Window(std::int32_t width, std::int32_t height, const std::string& title)
    : width_(width), height_(height), title_(title) {
  frame_widget_ = new WindowFrame(*this);
  widget_ = &frame_widget_->Content();
  widget_->setFixedSize(width_, height_);
  frame_widget_->setWindowTitle(QString::fromStdString(title_));
  if (WaylandToplevel* wayland = frame_widget_->Wayland()) wayland->TitleChanged(frame_widget_->windowTitle());
}

Window::~Window() {
  // Controls may outlive their window; their widgets leave it before it goes. The frame is
  // deleted later: the window may go inside one of the frame's own event handlers.
  for (const Ref<Control>& control : controls_) control->DetachWidget();
  frame_widget_->Orphan();
  frame_widget_->hide();
  if (QCoreApplication::instance() != nullptr) {
    frame_widget_->deleteLater();
  } else {
    delete frame_widget_;
  }
}

void Window::SetSize(std::int32_t width, std::int32_t height) {
  width_ = width;
  height_ = height;
  widget_->setFixedSize(width_, height_);
}

void Window::SetKeptInView(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  kept_left_ = left;
  kept_top_ = top;
  kept_width_ = width;
  kept_height_ = height;
}

void Window::SetTitle(const std::string& title) {
  title_ = title;
  frame_widget_->setWindowTitle(QString::fromStdString(title));
  if (WaylandToplevel* wayland = frame_widget_->Wayland()) wayland->TitleChanged(frame_widget_->windowTitle());
}

void Window::Construct() {
  if (constructed_) return;
  constructed_ = true;
  std::shared_ptr<Object> keep = weak_from_this().lock();
  RunHandler("Window.Layout", [this] { Layout(); });
  RunHandler("Window.CreateControls", [this] { CreateControls(); });
  RunHandler("Window.AddMenuHandlers", [this] { AddMenuHandlers(); });
  OpenWindow();
  if (visible_ && frame_ != Frame::kModalDialog && !closed_) Show();
}

void Window::ApplyFrame() {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (frame_ == Frame::kModalDialog) {
    flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  } else {
    if (close_button_) flags |= Qt::WindowCloseButtonHint;
    if (minimize_button_) flags |= Qt::WindowMinimizeButtonHint;
    if (maximize_button_) flags |= Qt::WindowMaximizeButtonHint;
  }
  frame_widget_->setWindowFlags(flags);
  if (has_back_color_) {
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, QColor(back_color_.Red(), back_color_.Green(), back_color_.Blue()));
    widget_->setPalette(palette);
  }
  Ref<mawarin::MenuBar> bar = menu_bar_;
  if (!bar && frame_ == Frame::kDocument) {
    if (const Ref<Application> app = TheApplication()) bar = app->MenuBar();
  }
  if (bar) {
    std::weak_ptr<Object> self = weak_from_this();
    auto to_front = [self] {
      if (const Ref<Window> window = RefCast<Window>(Ref<Object>(self.lock()))) window->BroughtToFront();
    };
    frame_widget_->ShowMenus(new MenuBarView(bar, frame_widget_, widget_, to_front));
  } else if (frame_widget_->Wayland() && has_back_color_) {
    // A frame wider than its content (for its title bar on Wayland) shows one colour throughout.
    frame_widget_->setPalette(widget_->palette());
  }
  frame_widget_->adjustSize();
  Place();
}

void Window::Place() {
  // On Wayland the compositor places every window; the About box belongs to its window through
  // ShowModal. Help stays a window of its own there: Weston gives a click on a window the
  // keyboard only while no window of its own lies over it.
  if (frame_widget_->Wayland()) return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const Ref<Window> anchor = WindowOrder::FrontInSight(this).window;
  if (!anchor) {
    // The first window opens centred on the screen.
    frame_widget_->move(area.center() - frame_widget_->rect().center());
    return;
  }
  const QWidget& front = *anchor->frame_widget_;
  const QRect anchor_frame = front.frameGeometry();
  if (frame_ == Frame::kModalDialog) {
    frame_widget_->move(anchor_frame.center() - frame_widget_->rect().center());
    return;
  }
  // The frame this window will get is not known before it is shown; the window in front has one
  // of the same kind. On a screen of a fractional ratio the sizes are known to the logical pixel
  // only: taken one larger, the window stays on the screen whichever way its pixels round.
  const QSize margins = anchor_frame.size() - front.size();
  const qreal ratio = screen->devicePixelRatio();
  const int rounding = ratio == std::floor(ratio) ? 0 : 1;
  const QSize size = frame_widget_->size() + margins + QSize(rounding, rounding);
  ScreenRect kept;
  if (anchor->kept_width_ > 0 && anchor->kept_height_ > 0) {
    const QPoint at = anchor->widget_->mapToGlobal(QPoint(anchor->kept_left_, anchor->kept_top_));
    kept = {at.x(), at.y(), anchor->kept_width_, anchor->kept_height_};
  }
  const ScreenRect placed =
      PlaceBeside(ToScreenRect(area), ToScreenRect(anchor_frame), kept, size.width(), size.height());
  frame_widget_->move(placed.left, placed.top);
}

void Window::OpenWindow() {
  if (opened_) return;
  opened_ = true;
  std::shared_ptr<Object> keep = weak_from_this().lock();
  const Ref<Application> app = TheApplication();
  if (app && !app->HasOpened()) app->DeliverOpen();
  ApplyFrame();
  if (keep) WindowOrder::ListOpened(Listed());
  OpenControls();
  RunHandler("Window.Open", [this] { Event_Open(); });
}

void Window::OpenControls() {
  // A snapshot: an Open handler may add controls, which open as they are added.
  const std::vector<Ref<Control>> opening = controls_;
  for (const Ref<Control>& control : opening) {
    RunHandler("Control.Open", [&] { control->DeliverOpen(); });
  }
}

void Window::AddControl(const Ref<Control>& control, const std::string& name) {
  controls_.push_back(control);
  std::weak_ptr<Window> self;
  if (const std::shared_ptr<Object> owner = weak_from_this().lock()) self = std::shared_ptr<Window>(owner, this);
  control->AttachTo(*this, self, name);
  if (opened_) RunHandler("Control.Open", [&] { control->DeliverOpen(); });
}

Ref<Control> Window::FindControl(const std::string& name) const {
  for (const Ref<Control>& control : controls_) {
    if (control->Name() == name) return control;
  }
  return {};
}

void Window::AddTimer(const Ref<Timer>& timer, const std::string& name) { timers_.emplace_back(name, timer); }

Ref<Timer> Window::FindTimer(const std::string& name) const {
  for (const auto& [timer_name, timer] : timers_) {
    if (timer_name == name) return timer;
  }
  return {};
}

void Window::AddMenuHandler(const std::string& item_name, std::function<bool()> handler) {
  menu_handlers_[item_name] = [handler = std::move(handler)](std::int32_t) { return handler(); };
}

void Window::AddMenuHandler(const std::string& item_name, std::function<bool(std::int32_t)> handler) {
  menu_handlers_[item_name] = std::move(handler);
}

bool Window::HandleMenuCommand(const MenuItem& item) {
  const auto found = menu_handlers_.find(item.Name());
  if (found == menu_handlers_.end()) return false;
  const std::function<bool(std::int32_t)> handler = found->second;
  return handler(item.Index());
}

void Window::Show() {
  OpenWindow();
  if (closed_) return;
  if (frame_widget_->isMinimized()) {
    frame_widget_->showNormal();
  } else {
    frame_widget_->show();
  }
  frame_widget_->raise();
  frame_widget_->activateWindow();
  widget_->setFocus();
  BroughtToFront();
}

void Window::ShowModal() {
  OpenWindow();
  if (closed_) return;
  std::shared_ptr<Object> keep = weak_from_this().lock();
  // The box belongs to the window that was in front: the window manager keeps it above that one
  // and minimises and restores the two together.
  if (const Ref<Window> front = WindowOrder::FrontInSight(this).window) {
    frame_widget_->winId();
    if (QWindow* box = frame_widget_->windowHandle()) box->setTransientParent(front->frame_widget_->windowHandle());
  }
  modal_ = true;
  frame_widget_->setWindowModality(Qt::ApplicationModal);
  Show();
  QEventLoop loop;
  end_modal_ = [&loop] { loop.quit(); };
  if (!closed_) loop.exec();
  end_modal_ = nullptr;
  modal_ = false;
}

void Window::Close() { CloseFor(false); }

bool Window::CloseFor(bool app_quitting) {
  if (closed_) return true;
  std::shared_ptr<Object> keep = weak_from_this().lock();
  bool cancel = false;
  RunHandler("Window.CancelClose", [&] { cancel = Event_CancelClose(app_quitting); });
  if (cancel) return false;
  if (closed_) return true;  // the handler closed it already
  closed_ = true;
  RunHandler("Window.Close", [this] { Event_Close(); });
  for (const auto& timer : timers_) timer.second->Close();
  // Without a display, hiding would only make the platform plugin end the program again.
  if (!DisplayGone()) frame_widget_->hide();
  WindowOrder::Unlist(*this);
  if (end_modal_) end_modal_();
  if (!app_quitting && WindowCount() == 0) {
    const Ref<Application> app = TheApplication();
    if (app && app->AutoQuit()) FinishApplication();
  }
  return true;
}

ListedWindow Window::Listed() { return {SelfRef(this), this}; }

void Window::BroughtToFront() {
  if (IsOpen()) WindowOrder::BringToFront(Listed());
}

void Window::Activated() {
  if (!IsOpen()) return;
  const ListedWindow modal = WindowOrder::ModalWindow();
  if (modal && modal.platform != this) {
    // A blocked window becomes active only while its modal box is out of sight.
    WindowOrder::KeepModalBoxInSight();
    return;
  }
  BroughtToFront();
}

void Window::StateChanged() {
  if (IsOpen()) WindowOrder::KeepModalBoxInSight();
}

bool Window::InSight() const { return frame_widget_->isVisible() && !frame_widget_->isMinimized(); }

void Window::DeliverKeyDown(const std::string& key) {
  std::shared_ptr<Object> keep = weak_from_this().lock();
  RunHandler("Window.KeyDown", [&] { Event_KeyDown(key); });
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
  widget_->setCursor(NativeCursor(*cursor, widget_->devicePixelRatioF()));
}

void Window::RouteMouseDown(std::int32_t x, std::int32_t y) {
  std::shared_ptr<Object> keep = weak_from_this().lock();
  Hover(ControlAt(x, y));
  const Ref<Control> target = ControlAt(x, y);
  bool taken = false;
  if (target) {
    RunHandler("Canvas.MouseDown", [&] { taken = target->DeliverMouseDown(x - target->Left(), y - target->Top()); });
  }
  captured_ = taken ? target : Ref<Control>();
  if (!taken && !closed_) RunHandler("Window.MouseDown", [&] { Event_MouseDown(x, y); });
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

}  // namespace mawarin
