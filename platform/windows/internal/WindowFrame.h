#pragma once

// Inside the platform only: the top-level widget of a Window.

#include <QWidget>
#include <memory>

namespace mawarin {

class PlatformWindow;
class WaylandToplevel;
class WindowWidget;

// The top-level widget: the menu bar (if any) above the content. Its close box asks the window;
// the window system's activation and minimising reach the window through it. On X11 it leaves
// full screen as soon as the window manager puts it there.
class WindowFrame : public QWidget {
 public:
  explicit WindowFrame(PlatformWindow& owner);
  ~WindowFrame() override;
  void Orphan();
  void ShowMenus(QWidget* menus);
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
  void LeaveFullScreen();

  PlatformWindow* owner_;
  WindowWidget* content_;
  std::unique_ptr<WaylandToplevel> wayland_;
};

}  // namespace mawarin
