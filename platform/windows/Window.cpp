/*
 * Implements the top-level window. Construct runs the three hooks, then OpenWindow applies the
 * frame and menus, lists the window in WindowOrder, raises the Open events and shows it. The Qt
 * side is a WindowFrame whose content widget holds the controls, with a MouseRouter offering
 * presses to the controls first. CloseFor asks CancelClose, unlists the window, ends any modal
 * loop and may finish the application. Methods that run handlers first lock a shared_ptr to the
 * window, so a handler that drops the last reference cannot destroy it mid-call.
 */
#include "platform/windows/Window.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QString>
#include <QWindow>

#include "platform/base/HandlerBoundary.h"
#include "platform/clock/Timer.h"
#include "platform/windows/Application.h"
#include "platform/windows/Control.h"
#include "platform/windows/MenuCommands.h"
#include "platform/windows/internal/ControlWidget.h"
#include "platform/windows/internal/DisplayLoss.h"
#include "platform/windows/internal/FramePlacement.h"
#include "platform/windows/internal/MenuBarView.h"
#include "platform/windows/internal/MouseRouter.h"
#include "platform/windows/internal/WaylandToplevel.h"
#include "platform/windows/internal/WindowFrame.h"
#include "platform/windows/internal/WindowOrder.h"
#include "platform/windows/internal/WindowWidget.h"

namespace mawarin {

int WindowCount() { return static_cast<int>(WindowOrder::Count()); }

Ref<Window> WindowAt(int index) {
  if (index < 0) return {};
  // A negative index is refused here because the cast to size_t would turn it into a huge one.
  return WindowOrder::At(static_cast<std::size_t>(index)).window;
}

void ReleaseOpenWindows() { WindowOrder::ReleaseAll(); }

Window::Window() : Window(0, 0, std::string()) {}

Window::Window(std::int32_t width, std::int32_t height, const std::string& title)
    : width_(width), height_(height), title_(title) {
  frame_widget_ = new WindowFrame(*this);
  widget_ = &frame_widget_->Content();
  mouse_ = std::make_unique<MouseRouter>(controls_, *widget_);
  widget_->setFixedSize(width_, height_);
  frame_widget_->setWindowTitle(QString::fromStdString(title_));
  // On Wayland the frame's WaylandToplevel is told of the title, here and in every SetTitle.
  if (WaylandToplevel* wayland = frame_widget_->Wayland()) wayland->TitleChanged(frame_widget_->windowTitle());
}

Window::~Window() {
  // Controls may outlive their window; their widgets leave it before it goes. The frame is
  // deleted later: the window may go inside one of the frame's own event handlers.
  for (const Ref<Control>& control : controls_) control->DetachWidget();
  frame_widget_->Orphan();
  frame_widget_->hide();
  // Without an application object no event loop will run deleteLater, so the frame is deleted at
  // once.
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
  // keep holds the window alive while the hooks run; it is empty when no shared_ptr owns the
  // window.
  std::shared_ptr<Object> keep = weak_from_this().lock();
  RunHandler("Window.Layout", [this] { Layout(); });
  RunHandler("Window.CreateControls", [this] { CreateControls(); });
  RunHandler("Window.AddMenuHandlers", [this] { AddMenuHandlers(); });
  OpenWindow();
  // A modal dialog waits for ShowModal, and a window closed by a hook or an Open handler stays
  // hidden.
  if (visible_ && frame_ != Frame::kModalDialog && !closed_) Show();
}

void Window::ApplyFrame() {
  // Document windows get the title-bar buttons that are switched on; a modal dialog gets a title
  // only, whatever the button settings.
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
  // A document window without a bar of its own borrows the application's; a dialog shows menus
  // only when given a bar.
  if (!bar && frame_ == Frame::kDocument) {
    if (const Ref<Application> app = TheApplication()) bar = app->MenuBar();
  }
  if (bar) {
    std::weak_ptr<Object> self = weak_from_this();
    // The callback holds the window weakly, so the menu view does not keep it alive and does
    // nothing once it is gone.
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
  // The frame opens beside the frontmost window in sight that WindowOrder reports, keeping that
  // window's kept-in-view rectangle visible.
  const Ref<Window> anchor = WindowOrder::FrontInSight(this).window;
  if (!anchor) {
    PlaceOpeningFrame(*frame_widget_, frame_ == Frame::kModalDialog, nullptr);
    return;
  }
  const PlacementAnchor placement{*anchor->frame_widget_, *anchor->widget_,
                                  {anchor->kept_left_, anchor->kept_top_, anchor->kept_width_, anchor->kept_height_}};
  PlaceOpeningFrame(*frame_widget_, frame_ == Frame::kModalDialog, &placement);
}

void Window::OpenWindow() {
  if (opened_) return;
  opened_ = true;
  // Open handlers may drop the last reference; keep holds the window until OpenWindow returns.
  std::shared_ptr<Object> keep = weak_from_this().lock();
  const Ref<Application> app = TheApplication();
  // The first window to open delivers the application's Open event before any window's own Open.
  if (app && !app->HasOpened()) app->DeliverOpen();
  ApplyFrame();
  // A window not owned by a shared_ptr is never listed, so it never counts in WindowCount.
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
  // An aliasing shared_ptr shares the Object's ownership while pointing at this Window; it stays
  // empty when the window is not shared-owned.
  if (const std::shared_ptr<Object> owner = weak_from_this().lock()) self = std::shared_ptr<Window>(owner, this);
  control->AttachTo(*this, self, name);
  // Before the window opens, controls wait for OpenControls; after that, each opens as it is
  // added.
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
  menu_handlers_.Add(item_name, std::move(handler));
}

void Window::AddMenuHandler(const std::string& item_name, std::function<bool(std::int32_t)> handler) {
  menu_handlers_.Add(item_name, std::move(handler));
}

bool Window::HandleMenuCommand(const MenuItem& item) { return menu_handlers_.Handle(item); }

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
    // winId makes the frame's native window exist, so windowHandle is not null and can take the
    // transient parent.
    frame_widget_->winId();
    if (QWindow* box = frame_widget_->windowHandle()) box->setTransientParent(front->frame_widget_->windowHandle());
  }
  modal_ = true;
  frame_widget_->setWindowModality(Qt::ApplicationModal);
  Show();
  // A local event loop blocks this call while events keep being dispatched; CloseFor ends it
  // through end_modal_.
  QEventLoop loop;
  end_modal_ = [&loop] { loop.quit(); };
  // When the window already closed during Show, the loop is skipped, since nothing would quit it.
  if (!closed_) loop.exec();
  // end_modal_ captures the loop on the stack, so it is cleared before the loop goes out of scope.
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
  // closed_ is set before Event_Close, so a Close called from that handler returns at once.
  closed_ = true;
  RunHandler("Window.Close", [this] { Event_Close(); });
  for (const auto& timer : timers_) timer.second->Close();
  // Without a display, hiding would only make the platform plugin end the program again.
  if (!DisplayGone()) frame_widget_->hide();
  // Unlisting may let go of the window's last outside reference; keep holds it until this call
  // returns.
  WindowOrder::Unlist(*this);
  // A modal window's close ends the loop in ShowModal, which then returns.
  if (end_modal_) end_modal_();
  // A quit finishes the application itself, so only an ordinary close of the last window can
  // trigger AutoQuit.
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
  if (IsOpen()) WindowOrder::Activated(Listed());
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

void Window::ControlCursorChanged(const Control& control) { mouse_->CursorChanged(control); }

void Window::RouteMouseDown(std::int32_t x, std::int32_t y) {
  std::shared_ptr<Object> keep = weak_from_this().lock();
  // The window's MouseDown runs only when no control took the press and the router's handlers did
  // not close the window.
  const bool taken = mouse_->Down(x, y);
  if (!taken && !closed_) RunHandler("Window.MouseDown", [&] { Event_MouseDown(x, y); });
}

void Window::RouteMouseMove(std::int32_t x, std::int32_t y, bool button_down) {
  std::shared_ptr<Object> keep = weak_from_this().lock();
  mouse_->Move(x, y, button_down);
}

void Window::RouteMouseUp(std::int32_t x, std::int32_t y) {
  std::shared_ptr<Object> keep = weak_from_this().lock();
  mouse_->Up(x, y);
}

void Window::RouteMouseLeave() {
  std::shared_ptr<Object> keep = weak_from_this().lock();
  mouse_->Leave();
}

}  // namespace mawarin
