/*
 * Control keeps its bounds itself and owns its Qt widget. The widget's geometry is copied from the
 * bounds whenever the widget is set, the bounds change, or the control is attached. AttachTo
 * parents the widget to the window's content and shows it; DetachWidget takes it off again. host_
 * is a raw pointer, used only while window_ still locks.
 */
#include "platform/windows/Control.h"

#include <algorithm>

#include "platform/windows/internal/ControlWidget.h"
#include "platform/windows/InputState.h"
#include "platform/windows/internal/PlatformWindow.h"
#include "platform/windows/internal/WindowWidget.h"

namespace mawarin {

Control::Control() = default;

Control::~Control() = default;

void Control::SetWidget(std::unique_ptr<ControlWidget> widget) {
  widget_ = std::move(widget);
  // This expects a non-null widget; bounds set before it existed are applied here.
  widget_->setGeometry(left_, top_, width_, height_);
}

void Control::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  left_ = left;
  top_ = top;
  // Negative sizes are clamped: SetBounds(10, 10, -5, 20) stores a width of 0.
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  if (widget_) widget_->setGeometry(left_, top_, width_, height_);
}

Ref<Window> Control::Window() const { return Ref<mawarin::Window>(window_.lock()); }

void Control::AttachTo(PlatformWindow& host, std::weak_ptr<mawarin::Window> window, const std::string& name) {
  window_ = std::move(window);
  host_ = &host;
  name_ = name;
  if (widget_) {
    // Qt hides a widget when its parent changes, so show() below is needed; the geometry is now in
    // the content's coordinates.
    widget_->setParent(&host.Widget());
    widget_->setGeometry(left_, top_, width_, height_);
    widget_->show();
  }
}

void Control::DetachWidget() {
  // With no parent, the window's content cannot delete the widget that widget_ owns.
  if (widget_) widget_->setParent(nullptr);
}

const WindowWidget* Control::Content() const { return window_.expired() ? nullptr : &host_->Widget(); }

std::int32_t Control::MouseX() const { return PointerX(Content()); }
std::int32_t Control::MouseY() const { return PointerY(Content()); }

void Control::SetMouseCursor(const Ref<mawarin::MouseCursor>& cursor) {
  cursor_ = cursor;
  // Before the control is attached, window_ is empty: the cursor is only stored, and the host is
  // told nothing.
  if (const std::shared_ptr<mawarin::Window> window = window_.lock()) host_->ControlCursorChanged(*this);
}

}  // namespace mawarin
