/*
 * Hands the content widget's mouse and key events to the owning window in widget coordinates, and
 * drops them once Orphan has cleared the owner. A press both raises the window and routes the
 * press to it.
 */
#include "platform/windows/internal/WindowWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>

#include "platform/windows/internal/KeyDelivery.h"
#include "platform/windows/internal/PlatformWindow.h"

namespace mawarin {

WindowWidget::WindowWidget(PlatformWindow& owner, QWidget* parent) : QWidget(parent), owner_(&owner) {
  // With tracking on, move events arrive with no button held, so hovering reaches the window too.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
}

void WindowWidget::mousePressEvent(QMouseEvent* event) {
  // Only the first button down starts a press; others join it.
  if (owner_ == nullptr || event->buttons() != event->button()) return;
  const QPoint at = event->position().toPoint();
  // Held until return, so the owner's object stays alive across both calls below.
  std::shared_ptr<Object> keep = owner_->KeepAlive();
  // Raised before routing, so the press lands in a window that is already in front.
  owner_->BroughtToFront();
  owner_->RouteMouseDown(at.x(), at.y());
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event) {
  if (owner_ == nullptr) return;
  const QPoint at = event->position().toPoint();
  owner_->RouteMouseMove(at.x(), at.y(), event->buttons() != Qt::NoButton);
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
  // Only the release of the last button held ends the press, which pairs with the single press
  // started above.
  if (owner_ == nullptr || event->buttons() != Qt::NoButton) return;
  const QPoint at = event->position().toPoint();
  owner_->RouteMouseUp(at.x(), at.y());
}

void WindowWidget::leaveEvent(QEvent*) {
  if (owner_ != nullptr) owner_->RouteMouseLeave();
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
  // An ignored key event goes on to the parent widget, as Qt does with ignored events.
  if (owner_ == nullptr) {
    event->ignore();
    return;
  }
  DeliverKey(*owner_, *event);
}

}  // namespace mawarin
