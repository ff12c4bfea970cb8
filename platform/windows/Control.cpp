#include "platform/windows/Control.h"

#include <algorithm>

#include "platform/windows/internal/ControlWidget.h"
#include "platform/windows/InputState.h"
#include "platform/windows/Window.h"
#include "platform/windows/internal/WindowWidget.h"

namespace mawarin {

Control::Control() = default;

Control::~Control() = default;

void Control::SetWidget(std::unique_ptr<ControlWidget> widget) {
  widget_ = std::move(widget);
  widget_->setGeometry(left_, top_, width_, height_);
}

void Control::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  left_ = left;
  top_ = top;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  if (widget_) widget_->setGeometry(left_, top_, width_, height_);
}

Ref<Window> Control::Window() const { return RefCast<mawarin::Window>(Ref<Object>(window_.lock())); }

void Control::AttachTo(mawarin::Window& window, const std::string& name) {
  window_ = window.weak_from_this();
  name_ = name;
  if (widget_) {
    widget_->setParent(&window.Widget());
    widget_->setGeometry(left_, top_, width_, height_);
    widget_->show();
  }
}

void Control::DetachWidget() {
  if (widget_) widget_->setParent(nullptr);
}

std::int32_t Control::MouseX() const { return PointerX(Window().Get()); }
std::int32_t Control::MouseY() const { return PointerY(Window().Get()); }

void Control::SetMouseCursor(const Ref<mawarin::MouseCursor>& cursor) {
  cursor_ = cursor;
  if (Ref<mawarin::Window> window = Window()) window->ControlCursorChanged(*this);
}

}  // namespace mawarin
