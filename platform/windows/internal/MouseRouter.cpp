/*
 * Routes pointer events, given in the content widget's coordinates, to the controls of a list that
 * the router reads by reference and does not own. Every event first updates the hovered control:
 * exit goes to the old one, then enter to the new one, then the widget's cursor is refreshed. A
 * control that takes a press is captured, and gets the drags and the release until Up. Each call
 * into a control goes through RunHandler, and its coordinates are made relative to that control's
 * top-left corner.
 */
#include "platform/windows/internal/MouseRouter.h"

#include <QWidget>

#include "platform/base/HandlerBoundary.h"
#include "platform/pictures/internal/NativeCursor.h"
#include "platform/windows/Control.h"

namespace mawarin {

MouseRouter::MouseRouter(const std::vector<Ref<Control>>& controls, QWidget& content)
    : controls_(controls), content_(content) {}

// The walk runs from the back, so the last control wins where controls overlap. Right and bottom
// edges are exclusive: a control 10 wide at left 5 covers x 5 to 14.
Ref<Control> MouseRouter::ControlAt(std::int32_t x, std::int32_t y) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    const Control& c = **it;
    if (x >= c.Left() && x < c.Left() + c.Width() && y >= c.Top() && y < c.Top() + c.Height()) return *it;
  }
  return {};
}

void MouseRouter::Hover(const Ref<Control>& control) {
  if (control == hovered_) return;
  // hovered_ is set before the handlers run, so an unchanged control is never told twice.
  const Ref<Control> left = hovered_;
  hovered_ = control;
  if (left) RunHandler("Canvas.MouseExit", [&] { left->DeliverMouseExit(); });
  if (control) RunHandler("Canvas.MouseEnter", [&] { control->DeliverMouseEnter(); });
  ApplyCursor();
}

void MouseRouter::CursorChanged(const Control& control) {
  if (hovered_.Get() == &control) ApplyCursor();
}

void MouseRouter::ApplyCursor() {
  // No hovered control, or one with no cursor, falls back to the widget's default.
  const Ref<MouseCursor> cursor = hovered_ ? hovered_->MouseCursor() : Ref<MouseCursor>();
  if (!cursor) {
    content_.unsetCursor();
    return;
  }
  content_.setCursor(NativeCursor(*cursor, content_.devicePixelRatioF()));
}

bool MouseRouter::Down(std::int32_t x, std::int32_t y) {
  Hover(ControlAt(x, y));
  // The control is looked up again, after the enter handler has run.
  const Ref<Control> target = ControlAt(x, y);
  bool taken = false;
  if (target) {
    RunHandler("Canvas.MouseDown", [&] { taken = target->DeliverMouseDown(x - target->Left(), y - target->Top()); });
  }
  // A press that no control takes also ends any earlier capture.
  captured_ = taken ? target : Ref<Control>();
  return taken;
}

void MouseRouter::Move(std::int32_t x, std::int32_t y, bool button_down) {
  Hover(ControlAt(x, y));
  if (const Ref<Control> target = captured_) {
    RunHandler("Canvas.MouseDrag", [&] { target->DeliverMouseDrag(x - target->Left(), y - target->Top()); });
  } else if (const Ref<Control> under = hovered_; under && !button_down) {
    RunHandler("Canvas.MouseMove", [&] { under->DeliverMouseMove(x - under->Left(), y - under->Top()); });
  }
}

void MouseRouter::Up(std::int32_t x, std::int32_t y) {
  Hover(ControlAt(x, y));
  const Ref<Control> target = captured_;
  // The capture is cleared before the release is delivered.
  captured_.Clear();
  if (target) RunHandler("Canvas.MouseUp", [&] { target->DeliverMouseUp(x - target->Left(), y - target->Top()); });
}

void MouseRouter::Leave() { Hover(Ref<Control>()); }

}  // namespace mawarin
