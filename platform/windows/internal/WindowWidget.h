#pragma once

// Inside the platform only: the widgets behind a Window.

#include <QWidget>
#include <memory>

namespace mawarin {

class MenuBarView;
class WaylandToplevel;
class Window;

// The window's content: holds the controls, takes every mouse event of the content and hands it
// to the window, which routes it to its controls; takes the keys for the window.
class WindowWidget : public QWidget {
 public:
  explicit WindowWidget(Window& owner, QWidget* parent);
  // The window has gone; events that still arrive are dropped.
  void Orphan() { owner_ = nullptr; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Window* owner_;
};

// The top-level widget: the menu bar (if any) above the content. Its close box asks the window;
// the window system's activation and minimising reach the window through it.
class WindowFrame : public QWidget {
 public:
  explicit WindowFrame(Window& owner);
  ~WindowFrame() override;
  void Orphan();
  void ShowMenus(MenuBarView* menus);
  WindowWidget& Content() { return *content_; }
  // What the window needs where Qt runs natively on Wayland; empty elsewhere.
  WaylandToplevel* Wayland() { return wayland_.get(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  Window* owner_;
  WindowWidget* content_;
  std::unique_ptr<WaylandToplevel> wayland_;
};

}  // namespace mawarin
