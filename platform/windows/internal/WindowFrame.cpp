#include "platform/windows/internal/WindowFrame.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QVBoxLayout>

#include "platform/windows/internal/KeyDelivery.h"
#include "platform/windows/internal/PlatformWindow.h"
#include "platform/windows/internal/WaylandToplevel.h"
#include "platform/windows/internal/WindowWidget.h"

namespace mawarin {

WindowFrame::WindowFrame(PlatformWindow& owner) : owner_(&owner), content_(new WindowWidget(owner, this)) {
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

void WindowFrame::ShowMenus(QWidget* menus) { layout()->setMenuBar(menus); }

void WindowFrame::keyPressEvent(QKeyEvent* event) {
  // Keys that the menu bar left over belong to the window.
  if (owner_ == nullptr) {
    event->ignore();
    return;
  }
  DeliverKey(*owner_, *event);
}

void WindowFrame::changeEvent(QEvent* event) {
  // The window system's activation and minimising reach the top-level widget only.
  if (owner_ != nullptr) {
    std::shared_ptr<Object> keep = owner_->KeepAlive();
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) owner_->Activated();
    if (event->type() == QEvent::WindowStateChange) owner_->StateChanged();
  }
  if (event->type() == QEvent::WindowStateChange && !wayland_ && windowState().testFlag(Qt::WindowFullScreen)) {
    LeaveFullScreen();
  }
  QWidget::changeEvent(event);
}

void WindowFrame::LeaveFullScreen() {
  // An X11 window manager offers full screen to a window of fixed size too, and keeps it at that
  // size: the window loses its frame and sits in the screen's corner. It is refused as maximising
  // is, once Qt has taken the new state in.
  QMetaObject::invokeMethod(
      this, [this] { setWindowState(windowState() & ~Qt::WindowFullScreen); }, Qt::QueuedConnection);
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
  std::shared_ptr<Object> keep = owner_->KeepAlive();
  owner_->CloseFor(false);
}

}  // namespace mawarin
