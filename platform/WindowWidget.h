#pragma once

// Inside the platform only: the top-level widget behind a Window.

#include <QWidget>

namespace mawarin {

class Window;

// Takes every mouse event of the window's content and hands it to the window, which routes it
// to its controls.
class WindowWidget : public QWidget {
 public:
  explicit WindowWidget(Window& owner);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  Window& owner_;
};

}  // namespace mawarin
