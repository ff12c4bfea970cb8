/*
 * Maps Qt widgets onto the program's Window objects and keeps the list of open windows, frontmost
 * first. Each Window owns a WindowFrame, a top-level widget holding a fixed-size WindowWidget
 * content area; their mouse, key, activation and close events go back to the window through owner
 * pointers that Orphan clears. Construct runs the Layout, CreateControls and AddMenuHandlers
 * handlers, then OpenWindow applies flags, menus and centring, lists the window and opens its
 * controls. Mouse routing finds the topmost control under the point, tracks hover and cursor, and
 * sends drags and the release to the control that took the press. CloseFor asks CancelClose first,
 * then stops the window's timers, unlists it and may finish the application.
 */
#include "platform/Window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QVBoxLayout>

#include "platform/Application.h"
#include "platform/Control.h"
#include "platform/ControlWidget.h"
#include "platform/HandlerBoundary.h"
#include "platform/KeyPress.h"
#include "platform/MenuBarView.h"
#include "platform/MenuCommands.h"
#include "platform/NativeCursor.h"
#include "platform/Picture.h"
#include "platform/PictureBits.h"
#include "platform/TestSeams.h"
#include "platform/Timer.h"
#include "platform/WindowWidget.h"

namespace mawarin {

namespace {

// The open windows, frontmost first. They keep themselves alive while open.
std::vector<Ref<Window>>& OpenWindows() {
  // The list holds Refs, so removing a window from it can release that window's last owner.
  static std::vector<Ref<Window>> windows;
  return windows;
}

// Removes every entry for that window by address; a window not listed leaves the list unchanged.
void Unlist(const Window* window) {
  std::erase_if(OpenWindows(), [window](const Ref<Window>& w) { return w.Get() == window; });
}

// Keys that reach the window with no key-down of their own: modifiers, lock keys and keys Qt
// cannot name.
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

}  // namespace

int WindowCount() { return static_cast<int>(OpenWindows().size()); }

Ref<Window> WindowAt(int index) {
  // Index 0 is the frontmost window; an index out of range gives an empty reference.
  if (index < 0 || index >= WindowCount()) return {};
  return OpenWindows()[static_cast<std::size_t>(index)];
}

void ReleaseOpenWindows() {
  std::vector<Ref<Window>> windows;
  // Swapping into a local empties the list before any window is released, so code run while
  // windows are destroyed sees no open windows.
  windows.swap(OpenWindows());
}

// --- Widgets

WindowWidget::WindowWidget(Window& owner, QWidget* parent) : QWidget(parent), owner_(&owner) {
  // Tracking lets moves without a button reach RouteMouseMove, for hover, cursor and MouseMove.
  setMouseTracking(true);
  // Strong focus lets the content take key focus by tab or click, so keyPressEvent receives keys.
  setFocusPolicy(Qt::StrongFocus);
  // Fills with the palette's Window colour, which ApplyFrame sets from the back colour.
  setAutoFillBackground(true);
}

void WindowWidget::mousePressEvent(QMouseEvent* event) {
  // Only the first button down starts a press; others join it.
  if (owner_ == nullptr || event->buttons() != event->button()) return;
  // Positions are in the content widget's coordinates, which are the window's own coordinates.
  const QPoint at = event->position().toPoint();
  owner_->RouteMouseDown(at.x(), at.y());
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event) {
  if (owner_ == nullptr) return;
  const QPoint at = event->position().toPoint();
  // button_down is true while any button is held; RouteMouseMove then sends no MouseMove to a
  // hovered control.
  owner_->RouteMouseMove(at.x(), at.y(), event->buttons() != Qt::NoButton);
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
  // Only the release of the last held button ends the press, matching the rule that only the first
  // button down starts one.
  if (owner_ == nullptr || event->buttons() != Qt::NoButton) return;
  const QPoint at = event->position().toPoint();
  owner_->RouteMouseUp(at.x(), at.y());
}

void WindowWidget::leaveEvent(QEvent*) {
  if (owner_ != nullptr) owner_->RouteMouseLeave();
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
  if (owner_ == nullptr || IsModifierOnly(event->key())) {
    // Ignored key events go on to the parent widget.
    event->ignore();
    return;
  }
  // The Control key serves as the Command key of menu shortcuts.
  const bool command = event->modifiers().testFlag(Qt::ControlModifier);
  // In a modal window no menu shortcut is tried; Control-letter keys there reach KeyDown as plain
  // text.
  if (command && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z && !owner_->IsModal()) {
    // For example Qt::Key_C is two past Qt::Key_A, giving 'A' + 2 = 'C'.
    const char letter = static_cast<char>('A' + (event->key() - Qt::Key_A));
    // Keeps the window alive in case the menu handler closes it and the open list drops its
    // reference.
    std::shared_ptr<Object> keep = owner_->weak_from_this().lock();
    if (TakeMenuShortcut(letter)) return;
  }
  // Also reached when no menu item took the shortcut; text may be empty, as for arrow keys, and is
  // delivered all the same.
  owner_->DeliverKeyDown(event->text().toStdString());
}

void WindowWidget::changeEvent(QEvent* event) {
  // Activation by the window system moves the window to the front of the list, as Show does.
  if (owner_ != nullptr && event->type() == QEvent::ActivationChange && isActiveWindow()) owner_->BroughtToFront();
  QWidget::changeEvent(event);
}

// The content is a Qt child of the frame, so it is deleted with the frame.
WindowFrame::WindowFrame(Window& owner) : owner_(&owner), content_(new WindowWidget(owner, this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The frame follows the content's fixed size plus any menu bar, and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(content_);
}

WindowFrame::~WindowFrame() = default;

void WindowFrame::Orphan() {
  // After Orphan the frame's and content's handlers ignore every event, since the Window may
  // already be gone.
  owner_ = nullptr;
  content_->Orphan();
}

// The layout places the menu bar above the content and takes the view as its child.
void WindowFrame::ShowMenus(MenuBarView* menus) { layout()->setMenuBar(menus); }

void WindowFrame::closeEvent(QCloseEvent* event) {
  // The window decides, through its own closing; Qt only hides what the window closed.
  event->ignore();
  // A window whose title bar does not close it ignores the close box entirely.
  if (owner_ == nullptr || !owner_->ClosesFromTitleBar()) return;
  std::shared_ptr<Object> keep = owner_->weak_from_this().lock();
  // Not a quit: CloseFor(false) may finish the application when this was the last open window.
  owner_->CloseFor(false);
}

// --- Window

Window::Window() : Window(0, 0, std::string()) {}

Window::Window(std::int32_t width, std::int32_t height, const std::string& title)
    : width_(width), height_(height), title_(title) {
  // The frame is a parentless top-level widget; the window's destructor disposes of it.
  frame_widget_ = new WindowFrame(*this);
  widget_ = &frame_widget_->Content();
  // The content is fixed to the window's size; the frame grows around it.
  widget_->setFixedSize(width_, height_);
  frame_widget_->setWindowTitle(QString::fromStdString(title_));
}

Window::~Window() {
  // Controls may outlive their window; their widgets leave it before it goes. The frame is
  // deleted later: the window may go inside one of the frame's own event handlers.
  for (const Ref<Control>& control : controls_) control->DetachWidget();
  frame_widget_->Orphan();
  frame_widget_->hide();
  // Without a QApplication no event loop would ever run deleteLater, so the frame is deleted at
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

void Window::SetTitle(const std::string& title) {
  title_ = title;
  frame_widget_->setWindowTitle(QString::fromStdString(title));
}

void Window::Construct() {
  // Runs only once: the three set-up handlers, then opening, then showing a visible window; modal
  // dialogs wait for ShowModal.
  if (constructed_) return;
  constructed_ = true;
  std::shared_ptr<Object> keep = weak_from_this().lock();
  RunHandler("Window.Layout", [this] { Layout(); });
  RunHandler("Window.CreateControls", [this] { CreateControls(); });
  RunHandler("Window.AddMenuHandlers", [this] { AddMenuHandlers(); });
  OpenWindow();
  // closed_ is checked because an Open handler may already have closed the window.
  if (visible_ && frame_ != Frame::kModalDialog && !closed_) Show();
}

void Window::ApplyFrame() {
  // With the customise hint, only the title and the buttons added below appear.
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (frame_ == Frame::kModalDialog) {
    // Dialogs get no close, minimise or maximise button, whatever those fields hold.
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
  // A window's own menu bar comes first; a document window without one shows the application's.
  Ref<mawarin::MenuBar> bar = menu_bar_;
  if (!bar && frame_ == Frame::kDocument) {
    if (const Ref<Application> app = TheApplication()) bar = app->MenuBar();
  }
  if (bar) frame_widget_->ShowMenus(new MenuBarView(bar, frame_widget_));
  // Sizes the frame to content plus menu bar before centring, so the rectangle used below is
  // final.
  frame_widget_->adjustSize();
  // Opens centred on the screen, the usual place for a game's only window and its dialogs.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // For example, an available area of 1920 × 1040 at the origin has centre (959, 519); a 640 ×
    // 480 frame has centre (319, 239), so it moves to (640, 280).
    frame_widget_->move(area.center() - frame_widget_->rect().center());
  }
}

void Window::OpenWindow() {
  // Runs only once; the application's Open is delivered before the first window's.
  if (opened_) return;
  opened_ = true;
  std::shared_ptr<Object> keep = weak_from_this().lock();
  const Ref<Application> app = TheApplication();
  if (app && !app->HasOpened()) app->DeliverOpen();
  ApplyFrame();
  // Listed only when a shared reference exists, and at the front, as the newest window.
  if (keep) OpenWindows().insert(OpenWindows().begin(), SelfRef(this));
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
  control->AttachTo(*this, name);
  // A control added after opening opens at once; before that, OpenControls opens them all
  // together.
  if (opened_) RunHandler("Control.Open", [&] { control->DeliverOpen(); });
}

Ref<Control> Window::FindControl(const std::string& name) const {
  for (const Ref<Control>& control : controls_) {
    // The first control of that name wins; an empty reference when none matches.
    if (control->Name() == name) return control;
  }
  return {};
}

// Names may repeat; FindTimer returns the first one added.
void Window::AddTimer(const Ref<Timer>& timer, const std::string& name) { timers_.emplace_back(name, timer); }

Ref<Timer> Window::FindTimer(const std::string& name) const {
  for (const auto& [timer_name, timer] : timers_) {
    if (timer_name == name) return timer;
  }
  return {};
}

void Window::AddMenuHandler(const std::string& item_name, std::function<bool()> handler) {
  // The wrapper ignores the item index; a later handler for the same item name replaces the
  // earlier one.
  menu_handlers_[item_name] = [handler = std::move(handler)](std::int32_t) { return handler(); };
}

void Window::AddMenuHandler(const std::string& item_name, std::function<bool(std::int32_t)> handler) {
  menu_handlers_[item_name] = std::move(handler);
}

bool Window::HandleMenuCommand(const MenuItem& item) {
  const auto found = menu_handlers_.find(item.Name());
  if (found == menu_handlers_.end()) return false;
  // A copy, since the handler may replace its own entry and so destroy the stored function while
  // it runs.
  const std::function<bool(std::int32_t)> handler = found->second;
  return handler(item.Index());
}

void Window::Show() {
  // Opens first, so a window shown without Construct still delivers its Open events.
  OpenWindow();
  if (closed_) return;
  frame_widget_->show();
  frame_widget_->raise();
  frame_widget_->activateWindow();
  widget_->setFocus();
  // Moves the window to the list's front even when the window system reports no activation change.
  BroughtToFront();
}

void Window::ShowModal() {
  OpenWindow();
  if (closed_) return;
  std::shared_ptr<Object> keep = weak_from_this().lock();
  // While modal_ is set, keyPressEvent tries no menu shortcuts.
  modal_ = true;
  // Set before Show, since Qt applies modality when the widget is shown.
  frame_widget_->setWindowModality(Qt::ApplicationModal);
  Show();
  QEventLoop loop;
  // CloseFor calls this to end the nested loop; it refers to the local loop, so it is cleared
  // before the loop goes out of scope.
  end_modal_ = [&loop] { loop.quit(); };
  // Opening or showing may already have closed the window; then no loop runs.
  if (!closed_) loop.exec();
  end_modal_ = nullptr;
  modal_ = false;
}

void Window::Close() { CloseFor(false); }

bool Window::CloseFor(bool app_quitting) {
  // A second close returns true with no second Close event.
  if (closed_) return true;
  std::shared_ptr<Object> keep = weak_from_this().lock();
  bool cancel = false;
  RunHandler("Window.CancelClose", [&] { cancel = Event_CancelClose(app_quitting); });
  if (cancel) return false;
  if (closed_) return true;  // the handler closed it already
  closed_ = true;
  RunHandler("Window.Close", [this] { Event_Close(); });
  // Timers stop even if the window lives on through other references.
  for (const auto& timer : timers_) timer.second->Close();
  frame_widget_->hide();
  Unlist(this);
  // Ends ShowModal's nested loop when this window is running one.
  if (end_modal_) end_modal_();
  // While quitting, closing the last window does not finish the application again; otherwise
  // AutoQuit decides.
  if (!app_quitting && WindowCount() == 0) {
    const Ref<Application> app = TheApplication();
    if (app && app->AutoQuit()) FinishApplication();
  }
  return true;
}

void Window::BroughtToFront() {
  // A closed or unopened window is not put back into the list.
  if (!IsOpen()) return;
  Unlist(this);
  // Moves it to index 0; for the frontmost window the order stays the same.
  OpenWindows().insert(OpenWindows().begin(), SelfRef(this));
}

void Window::DeliverKeyDown(const std::string& key) {
  std::shared_ptr<Object> keep = weak_from_this().lock();
  RunHandler("Window.KeyDown", [&] { Event_KeyDown(key); });
}

void Window::UpdateNow() {
  // Paints at once only the controls that asked for a repaint, without waiting for the event loop.
  for (const Ref<Control>& control : controls_) {
    ControlWidget* widget = control->Widget();
    if (widget != nullptr && widget->RepaintRequested()) widget->repaint();
  }
}

Ref<Control> Window::ControlAt(std::int32_t x, std::int32_t y) const {
  // The control added last lies on top.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    const Control& c = **it;
    // Right and bottom edges lie outside: a control at left 10 and width 20 covers x from 10 to
    // 29.
    if (x >= c.Left() && x < c.Left() + c.Width() && y >= c.Top() && y < c.Top() + c.Height()) return *it;
  }
  return {};
}

void Window::Hover(const Ref<Control>& control) {
  // The same control again gives no exit and enter pair and no cursor change.
  if (control == hovered_) return;
  const Ref<Control> left = hovered_;
  hovered_ = control;
  // The exit from the old control comes before the enter into the new one.
  if (left) RunHandler("Canvas.MouseExit", [&] { left->DeliverMouseExit(); });
  if (control) RunHandler("Canvas.MouseEnter", [&] { control->DeliverMouseEnter(); });
  ApplyCursor();
}

void Window::ControlCursorChanged(const Control& control) {
  // Only the hovered control's cursor is shown, so changes to others take effect when they are
  // hovered.
  if (hovered_.Get() == &control) ApplyCursor();
}

void Window::ApplyCursor() {
  // With no hovered control, or no cursor for it, the widget's default cursor returns.
  const Ref<MouseCursor> cursor = hovered_ ? hovered_->MouseCursor() : Ref<MouseCursor>();
  if (!cursor) {
    widget_->unsetCursor();
    return;
  }
  // The cursor is made at the content's device pixel ratio, so its picture matches the screen's
  // density.
  widget_->setCursor(NativeCursor(*cursor, widget_->devicePixelRatioF()));
}

void Window::RouteMouseDown(std::int32_t x, std::int32_t y) {
  std::shared_ptr<Object> keep = weak_from_this().lock();
  // Hover comes first, so enter and exit are delivered before the press.
  Hover(ControlAt(x, y));
  // Looked up again: enter and exit handlers may have added, moved or removed controls.
  const Ref<Control> target = ControlAt(x, y);
  bool taken = false;
  if (target) {
    // Coordinates are relative to the control's top left: a press at (50, 40) on a control at (30,
    // 10) arrives as (20, 30).
    RunHandler("Canvas.MouseDown", [&] { taken = target->DeliverMouseDown(x - target->Left(), y - target->Top()); });
  }
  // Only a control that takes the press captures the drags and the release that follow.
  captured_ = taken ? target : Ref<Control>();
  // An untaken press goes to the window's MouseDown, unless a handler has closed the window.
  if (!taken && !closed_) RunHandler("Window.MouseDown", [&] { Event_MouseDown(x, y); });
}

void Window::RouteMouseMove(std::int32_t x, std::int32_t y, bool button_down) {
  std::shared_ptr<Object> keep = weak_from_this().lock();
  Hover(ControlAt(x, y));
  // The capturing control gets drags wherever the pointer goes, with coordinates that may be
  // negative outside its bounds.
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
  // Capture ends before MouseUp runs; a release with nothing captured delivers nothing.
  captured_.Clear();
  if (target) RunHandler("Canvas.MouseUp", [&] { target->DeliverMouseUp(x - target->Left(), y - target->Top()); });
}

void Window::RouteMouseLeave() {
  std::shared_ptr<Object> keep = weak_from_this().lock();
  // Leaving the content sends MouseExit to the hovered control and restores the default cursor.
  Hover(Ref<Control>());
}

namespace testing {
Ref<Picture> GrabWindow(Window& window) {
  // grab paints the content afresh at the screen's ratio; the conversion gives the premultiplied
  // format PictureBits keeps.
  QImage image = window.Widget().grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return New<Picture>(std::make_unique<PictureBits>(std::move(image), 32));
}

Ref<Picture> GrabWholeWindow(Window& window) {
  // window() is the top-level frame, so the grab includes the menu bar.
  QImage image = window.Widget().window()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return New<Picture>(std::make_unique<PictureBits>(std::move(image), 32));
}

void SendKey(Window& window, const std::string& text, char command_letter) {
  QKeyEvent event = KeyPress(text, command_letter);
  QCoreApplication::sendEvent(&window.Widget(), &event);
}

void SendModifierKey(Window& window) {
  // A bare Shift press, which keyPressEvent ignores as modifier-only.
  QKeyEvent event(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  QCoreApplication::sendEvent(&window.Widget(), &event);
}

void ClickCloseBox(Window& window) {
  QCloseEvent event;
  // Sent to the frame, whose closeEvent decides through the window's ClosesFromTitleBar and
  // CloseFor.
  QCoreApplication::sendEvent(window.Widget().window(), &event);
}
}  // namespace testing

}  // namespace mawarin
