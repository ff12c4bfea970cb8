#include "platform/windows/internal/FramePlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace mawarin {

namespace {
ScreenRect ToScreenRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
}  // namespace

void PlaceOpeningFrame(QWidget& frame, bool modal_dialog, const PlacementAnchor* anchor) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  if (anchor == nullptr) {
    frame.move(area.center() - frame.rect().center());
    return;
  }
  const QRect anchor_frame = anchor->frame.frameGeometry();
  if (modal_dialog) {
    frame.move(anchor_frame.center() - frame.rect().center());
    return;
  }
  // The frame this window will get is not known before it is shown; the window in front has one
  // of the same kind. On a screen of a fractional ratio the sizes are known to the logical pixel
  // only: taken one larger, the window stays on the screen whichever way its pixels round.
  const QSize margins = anchor_frame.size() - anchor->frame.size();
  const qreal ratio = screen->devicePixelRatio();
  const int rounding = ratio == std::floor(ratio) ? 0 : 1;
  const QSize size = frame.size() + margins + QSize(rounding, rounding);
  ScreenRect kept;
  if (!anchor->kept.Empty()) {
    const QPoint at = anchor->content.mapToGlobal(QPoint(anchor->kept.left, anchor->kept.top));
    kept = {at.x(), at.y(), anchor->kept.width, anchor->kept.height};
  }
  const ScreenRect placed =
      PlaceBeside(ToScreenRect(area), ToScreenRect(anchor_frame), kept, size.width(), size.height());
  frame.move(placed.left, placed.top);
}

}  // namespace mawarin
