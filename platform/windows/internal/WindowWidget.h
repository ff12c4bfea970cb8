#pragma once

// Inside the platform only: the content widget of a Window.

#include <QWidget>

namespace mawarin {

class PlatformWindow;

// The window's content: holds the controls, takes every mouse event of the content and hands it
// to the window, which routes it to its controls; takes the keys for the window.
class WindowWidget : public QWidget {
 public:
  WindowWidget(PlatformWindow& owner, QWidget* parent);
  // The window has gone; events that still arrive are dropped.
  void Orphan() { owner_ = nullptr; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  PlatformWindow* owner_;
};

}  // namespace mawarin
