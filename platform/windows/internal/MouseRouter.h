#pragma once

// Inside the platform only: the mouse inside a window's content, routed to its controls.

#include <cstdint>
#include <vector>

#include "platform/base/Object.h"

class QWidget;

namespace mawarin {

class Control;

// Finds the control under the pointer (the one added last lies on top), tells controls when the
// pointer enters and leaves them, shows the cursor of the control under the pointer, and holds
// the control that took a press until the button is released: it gets the drags and the release
// wherever the pointer goes.
class MouseRouter {
 public:
  MouseRouter(const std::vector<Ref<Control>>& controls, QWidget& content);

  // True when a control took the press.
  bool Down(std::int32_t x, std::int32_t y);
  void Move(std::int32_t x, std::int32_t y, bool button_down);
  void Up(std::int32_t x, std::int32_t y);
  void Leave();
  void CursorChanged(const Control& control);

 private:
  Ref<Control> ControlAt(std::int32_t x, std::int32_t y) const;
  void Hover(const Ref<Control>& control);
  void ApplyCursor();

  const std::vector<Ref<Control>>& controls_;
  QWidget& content_;
  Ref<Control> hovered_;
  Ref<Control> captured_;
};

}  // namespace mawarin
