#pragma once

// Inside the platform only: a window as the platform's own parts see it.

#include <cstdint>
#include <memory>
#include <string>

namespace mawarin {

class Control;
class MenuItem;
class Object;
class WindowWidget;

// What the window's widgets, the list of open windows, the controls and the menu commands ask of
// a window. Window is the one kind; the parts that it uses reach it through this, so that none of
// them depends on Window itself.
class PlatformWindow {
 public:
  // Holds the window while a call into it may close it.
  virtual std::shared_ptr<Object> KeepAlive() = 0;
  virtual WindowWidget& Widget() const = 0;

  virtual bool IsModal() const = 0;
  virtual bool InSight() const = 0;
  virtual bool ClosesFromTitleBar() const = 0;
  virtual void Show() = 0;
  virtual bool CloseFor(bool app_quitting) = 0;

  virtual void BroughtToFront() = 0;
  virtual void Activated() = 0;
  virtual void StateChanged() = 0;

  virtual void DeliverKeyDown(const std::string& key) = 0;
  virtual void DeliverEnableMenuItems() = 0;
  virtual bool HandleMenuCommand(const MenuItem& item) = 0;

  virtual void ControlCursorChanged(const Control& control) = 0;
  virtual void RouteMouseDown(std::int32_t x, std::int32_t y) = 0;
  virtual void RouteMouseMove(std::int32_t x, std::int32_t y, bool button_down) = 0;
  virtual void RouteMouseUp(std::int32_t x, std::int32_t y) = 0;
  virtual void RouteMouseLeave() = 0;

 protected:
  ~PlatformWindow() = default;
};

}  // namespace mawarin
