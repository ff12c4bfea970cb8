#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/pictures/MouseCursor.h"
#include "platform/base/Object.h"

namespace mawarin {

class ControlWidget;
class PlatformWindow;
class Window;
class WindowWidget;

// A control placed at a pixel rectangle of its window's content. It owns the platform's widget
// behind it; the window it is added to shows it.
class Control : public Object {
 public:
  Control();
  ~Control() override;

  std::int32_t Left() const { return left_; }
  std::int32_t Top() const { return top_; }
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

  const std::string& Name() const { return name_; }

  // The window that holds the control; empty before it is added to one.
  Ref<mawarin::Window> Window() const;

  // The pointer's position in the coordinates of the control's window.
  std::int32_t MouseX() const;
  std::int32_t MouseY() const;

  // The cursor shown while the pointer is over the control; empty gives the default cursor.
  const Ref<mawarin::MouseCursor>& MouseCursor() const { return cursor_; }
  void SetMouseCursor(const Ref<mawarin::MouseCursor>& cursor);

  // Platform use only.
  ControlWidget* Widget() const { return widget_.get(); }
  void AttachTo(PlatformWindow& host, std::weak_ptr<mawarin::Window> window, const std::string& name);
  void DetachWidget();
  void DeliverOpen() { Event_Open(); }
  virtual bool DeliverMouseDown(std::int32_t, std::int32_t) { return false; }
  virtual void DeliverMouseDrag(std::int32_t, std::int32_t) {}
  virtual void DeliverMouseUp(std::int32_t, std::int32_t) {}
  virtual void DeliverMouseMove(std::int32_t, std::int32_t) {}
  virtual void DeliverMouseEnter() {}
  virtual void DeliverMouseExit() {}

 protected:
  // The control's handler of its own Open event, called when its window opens.
  virtual void Event_Open() {}
  // Gives the control its widget; a control without one is never drawn.
  void SetWidget(std::unique_ptr<ControlWidget> widget);

 private:
  // The content of the window while it lives.
  const WindowWidget* Content() const;

  std::int32_t left_ = 0;
  std::int32_t top_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::string name_;
  std::weak_ptr<mawarin::Window> window_;
  PlatformWindow* host_ = nullptr;  // the same window; reached only while window_ holds it
  Ref<mawarin::MouseCursor> cursor_;
  std::unique_ptr<ControlWidget> widget_;
};

}  // namespace mawarin
