#include "platform/windows/internal/WaylandToplevel.h"

#include <QBoxLayout>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QSpacerItem>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace mawarin {

namespace {

// Qt's own title bar on Wayland draws the title at 14 pixels, centred across the whole bar, and
// keeps about 80 pixels at the right for its buttons.
constexpr int kTitlePixels = 14;
constexpr int kButtonsRoom = 80;

constexpr Qt::WindowStates kSizedByCompositor = Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

bool WaylandToplevel::Native() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

int WaylandToplevel::TitleWidth(const QString& title) {
  QFont font = QGuiApplication::font();
  font.setPixelSize(kTitlePixels);
  // Centred, the title clears the buttons only when as much room is kept on its left.
  return QFontMetrics(font).horizontalAdvance(title) + 2 * kButtonsRoom;
}

WaylandToplevel::WaylandToplevel(QWidget& frame, QBoxLayout& layout, QWidget& content)
    : frame_(frame), title_room_(new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed)) {
  // A maximised window takes the compositor's size; the game keeps its own in the middle.
  layout.setSizeConstraint(QLayout::SetMinimumSize);
  layout.addWidget(&content, 0, Qt::AlignCenter);
  layout.addItem(title_room_);
}

// The frame's window may still report a state while the frame goes, after this has gone.
WaylandToplevel::~WaylandToplevel() { QObject::disconnect(state_watch_); }

void WaylandToplevel::TitleChanged(const QString& title) {
  title_room_->changeSize(TitleWidth(title), 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
  if (QLayout* layout = frame_.layout()) layout->invalidate();
}

void WaylandToplevel::Shown() {
  QWindow* window = frame_.windowHandle();
  if (window == nullptr || window == watched_) return;
  watched_ = window;
  QObject::disconnect(state_watch_);
  state_watch_ =
      QObject::connect(window, &QWindow::windowStateChanged, window, [this, window] { StateRequested(*window); });
}

void WaylandToplevel::Resized() {
  // Outside maximised and full-screen states the window keeps its own size: a drag on the edge
  // of Qt's title bar frame springs back.
  if (frame_.windowState() & kSizedByCompositor) return;
  QTimer::singleShot(0, &frame_, [this] {
    if (!(frame_.windowState() & kSizedByCompositor) && frame_.size() != frame_.minimumSize()) {
      frame_.resize(frame_.minimumSize());
    }
  });
}

void WaylandToplevel::StateRequested(QWindow& window) {
  // Wayland never says when a minimised window is back, so a modal box that its title bar
  // minimised is mapped afresh at once: the windows it blocks are never left without it.
  if ((window.windowStates() & Qt::WindowMinimized) && window.modality() != Qt::NonModal) {
    QTimer::singleShot(0, &frame_, [this] { Remap(); });
  }
}

void WaylandToplevel::Remap() {
  if (!frame_.isVisible()) return;
  frame_.hide();
  if (QWindow* window = frame_.windowHandle()) window->setWindowStates(Qt::WindowNoState);
  frame_.setWindowState(Qt::WindowNoState);
  frame_.show();
  frame_.activateWindow();
}

}  // namespace mawarin
