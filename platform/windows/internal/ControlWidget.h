#pragma once

// Inside the platform only: the widget behind a control.

#include <QWidget>

namespace mawarin {

// The window's content routes the mouse to its controls itself, so control widgets take no
// mouse events of their own.
class ControlWidget : public QWidget {
 public:
  ControlWidget() { setAttribute(Qt::WA_TransparentForMouseEvents); }

  // Whether the program asked for a repaint that has not happened yet.
  virtual bool RepaintRequested() const { return false; }
};

}  // namespace mawarin
