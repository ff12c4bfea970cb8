#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Object.h"

namespace mawarin {

class Control;
class WindowWidget;

// A top-level window of fixed content size with a title, holding controls by name. Opening runs
// the controls' Open events first, in the order they were added, then the window's own.
class Window : public Object {
 public:
  Window(std::int32_t width, std::int32_t height, const std::string& title);
  ~Window() override;

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title);

  // Places the control in the window under the name; a control added after the window opened
  // opens at once.
  void AddControl(const Ref<Control>& control, const std::string& name);
  // Empty when the window holds no control of that name.
  Ref<Control> FindControl(const std::string& name) const;

  // Opens the window (once) and shows it.
  void Show();
  void Close();
  bool IsOpen() const { return opened_ && !closed_; }

  // Repaints at once, before returning, every control whose repaint was asked for.
  void UpdateNow();

  Event<Window> Open;

  // Platform use only.
  WindowWidget& Widget() const { return *widget_; }
  void BroughtToFront();
  void ControlCursorChanged(const Control& control);
  void RouteMouseDown(std::int32_t x, std::int32_t y);
  void RouteMouseMove(std::int32_t x, std::int32_t y, bool button_down);
  void RouteMouseUp(std::int32_t x, std::int32_t y);
  void RouteMouseLeave();

 protected:
  // The window's handler of its own Open event.
  virtual void Event_Open() { Open.Raise(*this); }

 private:
  void OpenControls();
  Ref<Control> ControlAt(std::int32_t x, std::int32_t y) const;
  void Hover(const Ref<Control>& control);
  void ApplyCursor();

  std::int32_t width_;
  std::int32_t height_;
  std::string title_;
  bool opened_ = false;
  bool closed_ = false;
  std::vector<Ref<Control>> controls_;
  Ref<Control> hovered_;
  Ref<Control> captured_;
  std::unique_ptr<WindowWidget> widget_;
};

// The open windows, frontmost first.
int WindowCount();
// Empty when there is no open window at that index.
Ref<Window> WindowAt(int index);
// Platform use only: lets go of the windows still open when the runtime ends.
void ReleaseOpenWindows();

}  // namespace mawarin
