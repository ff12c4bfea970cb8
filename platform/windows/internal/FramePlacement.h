#pragma once

// Inside the platform only: where a window's frame opens on the screen.

#include "platform/windows/internal/WindowPlacement.h"

class QWidget;

namespace mawarin {

// The window in front that a window opens beside: its frame, its content, and the part of the
// content (in the content's coordinates; empty for all of it) that stays in sight.
struct PlacementAnchor {
  const QWidget& frame;
  const QWidget& content;
  ScreenRect kept;
};

// Moves a frame that is about to be shown, on the primary screen: centred there when no other
// window is in sight (anchor null), a modal box centred on the window in front, any other window
// beside it (PlaceBeside).
void PlaceOpeningFrame(QWidget& frame, bool modal_dialog, const PlacementAnchor* anchor);

}  // namespace mawarin
