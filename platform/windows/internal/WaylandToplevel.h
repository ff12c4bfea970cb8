#pragma once

// Inside the platform only: what a top-level window needs where Qt runs natively on Wayland.

#include <QMetaObject>
#include <QPointer>
#include <QString>

class QBoxLayout;
class QSpacerItem;
class QWidget;
class QWindow;

namespace mawarin {

// On Wayland the compositor places every window, Qt draws each title bar itself with minimise,
// maximise and close buttons whatever the window asks for, a maximised window must take exactly
// the size the compositor gives it (any other size is a protocol error that ends the program), and
// nothing tells a program that its minimised window is back. One of these looks after one window
// frame there.
class WaylandToplevel {
 public:
  // Whether Qt runs on its Wayland back end.
  static bool Native();
  // The width a window needs for Qt's title bar to show the whole title: the title is centred on
  // the bar and cut where the three buttons begin.
  static int TitleWidth(const QString& title);

  // Lays the content out in `layout` at its own size, in the middle of whatever size the
  // compositor gives the frame.
  WaylandToplevel(QWidget& frame, QBoxLayout& layout, QWidget& content);
  ~WaylandToplevel();
  WaylandToplevel(const WaylandToplevel&) = delete;
  WaylandToplevel& operator=(const WaylandToplevel&) = delete;

  void TitleChanged(const QString& title);
  // The frame was shown or resized by the compositor.
  void Shown();
  void Resized();

 private:
  void StateRequested(QWindow& window);
  void Remap();

  QWidget& frame_;
  QSpacerItem* title_room_;  // owned by the layout
  QPointer<QWindow> watched_;
  QMetaObject::Connection state_watch_;
};

}  // namespace mawarin
